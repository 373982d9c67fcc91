#!/usr/bin/env python3
"""Makes the single self-contained page (paperfall.html) from the folder page's three files,
leaving out the folder page's manifest, icons and service worker.

The game's script and its WebAssembly go into the page gzip-compressed and base64-encoded; the
page inflates them with the browser's own DecompressionStream, hands the module over as
Module.wasmBinary (so the script never fetches index.wasm) and runs the script from a blob. A
page that works from file:// or any server, at about half the size of inlining the raw bytes.

usage: single-page.py FOLDER/index.html OUT.html
"""
import base64
import gzip
import pathlib
import re
import sys

LOADER = """<script>
  // The game's script and module, gzip-compressed: inflated here, then the script is run.
  (function () {
    var inflate = function (base64) {
      return fetch('data:application/octet-stream;base64,' + base64).then(function (r) {
        return new Response(r.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
      });
    };
    var fail = function (error) {
      Module.showFailure('The game could not start: ' + (error && error.message ? error.message : error));
    };
    if (typeof DecompressionStream !== 'function') {
      fail('this browser cannot unpack it (it needs DecompressionStream)');
      return;
    }
    Promise.all([inflate('@WASM@'), inflate('@JS@')]).then(function (parts) {
      Module.wasmBinary = parts[0];
      var script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([parts[1]], { type: 'text/javascript' }));
      document.body.appendChild(script);
    }, fail);
  })();
</script>"""


def packed(data: bytes) -> str:
    # mtime=0: the same build makes the same page, byte for byte.
    return base64.b64encode(gzip.compress(data, compresslevel=9, mtime=0)).decode('ascii')


# The folder page's own parts (manifest, icons, service worker): a single file has no folder
# beside it, and a worker cannot run from file://.
INSTALLABLE = re.compile(r'<!-- installable page.*?<!-- /installable page -->\n?', re.S)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    page = pathlib.Path(sys.argv[1])
    folder = page.parent
    html = page.read_text(encoding='utf-8')
    tag = '<script async type="text/javascript" src="index.js"></script>'
    if html.count(tag) != 1:
        print(f'single-page.py: {page} does not load index.js as expected ({tag})', file=sys.stderr)
        return 1
    html, blocks = INSTALLABLE.subn('', html)
    if blocks != 2 or 'serviceWorker' in html or 'manifest' in html:
        print(f'single-page.py: {page} does not mark its two installable-page blocks as expected', file=sys.stderr)
        return 1
    loader = LOADER.replace('@WASM@', packed((folder / 'index.wasm').read_bytes()))
    loader = loader.replace('@JS@', packed((folder / 'index.js').read_bytes()))
    out = pathlib.Path(sys.argv[2])
    tmp = out.with_name(out.name + '.part')
    tmp.write_text(html.replace(tag, loader), encoding='utf-8')
    tmp.replace(out)
    return 0


if __name__ == '__main__':
    sys.exit(main())
