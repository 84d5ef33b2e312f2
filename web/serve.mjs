// A static file server for the web build's site folder, on 127.0.0.1 only.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
  '.png': 'image/png', '.json': 'application/json',
};

// Serves `root` on 127.0.0.1:`port` (0: any free port); resolves to { server, url }.
export function serve(root, port = 0, host = '127.0.0.1') {
  const base = normalize(root);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end();
        return;
      }
      if ((await stat(file).catch(() => null))?.isDirectory()) file = join(file, 'index.html');
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

// The addresses other machines on the network reach this one at (IPv4, not the loopback).
function networkAddresses() {
  return Object.values(networkInterfaces()).flat().filter((a) => a && a.family === 'IPv4' && !a.internal).map((a) => a.address);
}

// As a program: node web/serve.mjs DIR [PORT] [HOST] serves DIR until stopped.
if (process.argv[1] && import.meta.url === new URL(`file://${process.argv[1]}`).href) {
  const [dir, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  const { server, url } = await serve(dir, Number(port), host);
  if (host === '0.0.0.0') {
    const addresses = networkAddresses();
    const at = addresses.length ? addresses.map((a) => `http://${a}:${server.address().port}/`).join(' or ') : '(no network address found)';
    console.log(`play: Drive Time is served to the network: on a phone on the same network open ${at} (Ctrl+C stops)`);
  } else {
    console.log(`play: Drive Time is served at ${url} (open it in a browser; Ctrl+C stops)`);
  }
}
