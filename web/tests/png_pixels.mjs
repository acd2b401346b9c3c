// The pixels of an 8-bit RGB PNG (what the runners write) as { width, height, rgb }, the rgb
// bytes row after row, whatever filters and compression its writer chose.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export function pngPixels(bytes) {
    let at = 8;
    let width = 0;
    let height = 0;
    const data = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        if (type === 'IHDR') {
            width = bytes.readUInt32BE(at + 8);
            height = bytes.readUInt32BE(at + 12);
            if (bytes[at + 16] !== 8 || bytes[at + 17] !== 2) {
                throw new Error('not an 8-bit RGB PNG');
            }
        } else if (type === 'IDAT') {
            data.push(bytes.subarray(at + 8, at + 8 + length));
        }
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * 3;
    const rgb = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        for (let x = 0; x < stride; x++) {
            const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
            const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
            const corner = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
            rgb[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + predicted) & 0xff;
        }
    }
    return { width, height, rgb };
}

export function pngFilePixels(path) {
    return pngPixels(readFileSync(path));
}
