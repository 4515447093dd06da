// A small static server for the game's folder, on 127.0.0.1 only: the right types (WebAssembly
// streams), gzip for whoever accepts it (kept once per file and version), and no-cache so a new
// build is seen at once (the service worker keeps the offline copy).
// Usage: node serve.mjs DIR [PORT]    (or import {serve} from the tests)
import {createServer} from "node:http";
import {readFile, stat} from "node:fs/promises";
import {extname, join, normalize, resolve, sep} from "node:path";
import {gzipSync} from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png", ".svg": "image/svg+xml", ".ico": "image/x-icon",
};

export function serve(dir, port = 8024, host = "127.0.0.1") {
  const root = resolve(dir);
  const zipped = new Map();  // path -> {mtime, body}
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) { res.writeHead(403).end(); return; }
      let info = await stat(file).catch(() => null);
      if (info && info.isDirectory()) { file = join(file, "index.html"); info = await stat(file).catch(() => null); }
      if (!info || !info.isFile()) { res.writeHead(404, {"Content-Type": "text/plain"}).end("not found"); return; }
      const headers = {"Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache"};
      let body = await readFile(file);
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && extname(file) !== ".png") {
        const kept = zipped.get(file);
        if (kept && kept.mtime === info.mtimeMs) body = kept.body;
        else { const z = gzipSync(body, {level: 6}); zipped.set(file, {mtime: info.mtimeMs, body: z}); body = z; }
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch (e) {
      res.writeHead(500).end(String(e));
    }
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const dir = process.argv[2] || ".";
  const port = Number(process.argv[3] || 8024);
  await serve(dir, port);
  console.log(`Playhouse: open http://127.0.0.1:${port}/ (Ctrl-C stops)`);
}
