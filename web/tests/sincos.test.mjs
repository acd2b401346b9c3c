// musl's sine and cosine in the WebAssembly build against glibc's in the native one: the float
// results that the colony takes from them are the same for 10^8 float inputs spread over every
// bit pattern (a stride that visits each at most once). NATIVE_SINCOS and NODE_SINCOS name the
// two builds of tools/sincos_check; bench/web_sincos_all checks all 2^32 inputs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';

function run(command, args) {
    return new Promise((resolve, reject) => {
        const child = spawn(command, args);
        let out = '';
        child.stdout.on('data', (chunk) => (out += chunk));
        child.on('error', reject);
        child.on('close', (status) => (status === 0 ? resolve(out) : reject(new Error(`${command}: ${status}`))));
    });
}

test('10^8 sampled floats give the same sine and cosine', async () => {
    const args = ['0', '100000000', '2654435761'];
    const [native, node] = await Promise.all([
        run(process.env.NATIVE_SINCOS, args),
        run(process.execPath, [process.env.NODE_SINCOS, ...args]),
    ]);
    assert.equal(native.split('\n').length, 97);
    assert.equal(node, native);
});
