// The phone page's own small web server, on 127.0.0.1: serves one folder as a static host
// should for the installable page. Every file is sent with Cache-Control: no-cache and an ETag
// (the names stay fixed from build to build, so the browser asks again each time and gets a
// 304 when nothing changed; a new index.js never meets an old index.wasm), the precompressed
// .br or .gz copy when the browser takes it, and the right types (application/wasm, the manifest's).
//   node scripts/serve.mjs FOLDER [PORT]     (default port 8080; 0 picks a free one)
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import url from 'node:url';

const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};
const Encodings = [['br', '.br'], ['gzip', '.gz']];

// Whether the Accept-Encoding header takes coding (a q of 0 refuses it).
function accepts(header, coding) {
  return String(header || '').split(',').some((part) => {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return name.trim().toLowerCase() === coding && !(q && Number(q.slice(2)) === 0);
  });
}

// The ETag of a file's bytes: a strong one, per encoding (each copy is other bytes).
const tags = new Map();
function etag(file, stat) {
  const key = `${file} ${stat.size} ${stat.mtimeMs}`;
  if (!tags.has(key)) tags.set(key, `"${crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64url').slice(0, 27)}"`);
  return tags.get(key);
}

export function serve(folder, port = 8080, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(root, '.' + name);
    // Nothing outside the folder, and never the compressed copies under their own names.
    const stat = file.startsWith(root + path.sep) && !/\.(br|gz|part)$/.test(file) && fs.statSync(file, { throwIfNoEntry: false });
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache' }).end('not found\n');
      return;
    }
    let sent = file, stats = stat, encoding = null;
    for (const [coding, ext] of Encodings) {
      const packed = fs.statSync(file + ext, { throwIfNoEntry: false });
      if (packed && packed.isFile() && packed.mtimeMs >= stat.mtimeMs && accepts(req.headers['accept-encoding'], coding)) {
        sent = file + ext;
        stats = packed;
        encoding = coding;
        break;
      }
    }
    const headers = {
      'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache', ETag: etag(sent, stats), Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = stats.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(sent).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve({
      port: server.address().port,
      close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
    }));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === url.fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  const port = process.argv[3] === undefined ? 8080 : Number(process.argv[3]);
  if (!folder || !fs.existsSync(path.join(folder, 'index.html')) || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node scripts/serve.mjs FOLDER [PORT] (FOLDER holds index.html; PORT 0..65535)');
    process.exit(2);
  }
  try {
    const s = await serve(folder, port);
    console.log(`serving ${folder} at http://127.0.0.1:${s.port}/ (Ctrl-C stops)`);
  } catch (e) {
    console.error(`serve.mjs: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  }
}
