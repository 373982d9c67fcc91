// Finishes the phone page's folder after the web build: the manifest and the icons beside the
// page, the service worker with this build's hash, and every file precompressed (.br and .gz)
// for scripts/serve.mjs or any static host that serves precompressed files.
//   node scripts/web-pack.mjs FOLDER        (FOLDER holds index.html, index.js, index.wasm and the icons)
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import url from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(url.fileURLToPath(import.meta.url));
const folder = process.argv[2];
if (process.argv.length !== 3 || !fs.existsSync(path.join(folder, 'index.html'))) {
  console.error('usage: node scripts/web-pack.mjs FOLDER (a folder holding the built index.html)');
  process.exit(2);
}
const web = path.join(here, '..', 'app', 'web');
// Written as temporary files renamed into place, so a server never sends half a file.
const write = (name, data) => {
  const file = path.join(folder, name);
  fs.writeFileSync(file + '.part', data);
  fs.renameSync(file + '.part', file);
};

write('manifest.webmanifest', fs.readFileSync(path.join(web, 'manifest.webmanifest')));
const cached = ['index.html', 'index.js', 'index.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
const sha = (data) => crypto.createHash('sha256').update(data).digest('hex');
const files = {};
const build = crypto.createHash('sha256');
for (const name of cached) {
  const data = fs.readFileSync(path.join(folder, name));   // a missing file stops the build here
  files[name] = sha(data);
  build.update(`${name} ${files[name]}\n`);
}
const hash = build.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(web, 'sw.js'), 'utf8')
  .replace("'@BUILD@'", JSON.stringify(hash)).replace('@FILES@', JSON.stringify(files, null, 2));
write('sw.js', worker);

// Precompressed copies, made again only when the file changed (brotli at its best takes seconds).
for (const name of ['index.html', 'index.js', 'index.wasm', 'manifest.webmanifest', 'sw.js']) {
  const source = path.join(folder, name);
  const data = fs.readFileSync(source);
  for (const [ext, pack] of [
    ['.br', () => zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } })],
    ['.gz', () => zlib.gzipSync(data, { level: 9 })]]) {
    const packed = path.join(folder, name + ext);
    if (fs.existsSync(packed) && fs.statSync(packed).mtimeMs >= fs.statSync(source).mtimeMs) continue;
    write(name + ext, pack());
  }
}
console.log(`web pack: build ${hash}; index.wasm.br ${fs.statSync(path.join(folder, 'index.wasm.br')).size} bytes`);
