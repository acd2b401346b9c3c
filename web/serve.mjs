// Serves a static folder on 127.0.0.1, as any static host would serve the page:
//   node serve.mjs DIR [--port P]     (P 0 takes a free port)
// It prints the address it serves on; the browser tests start it on a free port.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve } from 'node:path';

const Types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
};

/// Starts the server on the port; resolves to the address it serves on.
export function serve(dir, port = 8000) {
    const root = resolve(dir);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        let file = normalize(join(root, path));
        if (!file.startsWith(root)) {
            response.writeHead(403).end();
            return;
        }
        try {
            if (statSync(file).isDirectory()) {
                file = join(file, 'index.html');
            }
            const size = statSync(file).size;
            response.writeHead(200, {
                'Content-Type': Types[extname(file)] ?? 'application/octet-stream',
                'Content-Length': size,
                'Cache-Control': 'no-cache',
            });
            createReadStream(file).pipe(response);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('nicht gefunden\n');
        }
    });
    return new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
    });
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const args = process.argv.slice(2);
    const at = args.indexOf('--port');
    const port = at >= 0 ? Number(args.splice(at, 2)[1]) : 8000;
    const dir = args[0] ?? '.';
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error('serve.mjs: --port takes a number from 0 to 65535');
        process.exit(2);
    }
    serve(dir, port).then(
        ({ url }) => console.log(`Wuselgarten im Browser: ${url} (Strg+C beendet)`),
        (error) => {
            console.error(`serve.mjs: cannot serve on port ${port}: ${error.message}`);
            process.exit(1);
        },
    );
}
