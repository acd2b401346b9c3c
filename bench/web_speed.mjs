// The browser edition's speed and size beside the native runner's, on one machine:
//   node bench/web_speed.mjs [NATIVE_BUILD [WEB_BUILD [ROUNDS]]]   (defaults: build build-web 3)
// For 2000 dispersed ants and for foraging (three food sources, two nests): ticks per second of
// the native runner and of the runner for node (--stats) and of the page in headless Chromium
// (its worker as fast as possible, drawing every animation frame), in alternating rounds, their
// medians and ratios to the native runner's; the page's animation-frame cadence meanwhile, its
// first frame after loading, and what it loads, gzipped. Timings are noisy on a shared machine:
// compare medians, not single rounds.
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { openBrowser } from '../web/tests/browser.mjs';

const [nativeBuild = 'build', webBuild = 'build-web', rounds = '3'] = process.argv.slice(2);
const site = join(webBuild, 'site');
const MeasuredTicks = 3000;
const Cases = {
    'dispersed, 2000 ants': 'tick 1500\n',
    foraging:
        'press 240 200 food\npress 400 210 food\npress 330 290 food\npress 180 260 nest\n' +
        'press 470 260 nest\ntick 3000\n',
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/// The ticks per second the runner (a command and its first arguments) gives after the warm-up.
function runnerRate(command, warmUp) {
    const run = spawnSync(command[0], [...command.slice(1), '--stats', '-'], {
        input: `${warmUp}tick ${MeasuredTicks}\n`,
        encoding: 'utf8',
    });
    return Number(/ticks_per_second (\S+)/.exec(run.stdout)[1]);
}
const nativeRunner = [join(nativeBuild, 'wuselgarten-headless')];
const nodeRunner = [process.execPath, join(webBuild, 'wuselgarten-headless.js')];

async function pageRate(chromium, warmUp) {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 900, height: 640 });
    await page.goto(chromium.url);
    await page.evaluate(() => window.wuselgarten.started);
    const first = await page.evaluate(async () => {
        await new Promise((done) => {
            const wait = () => (window.wuselgarten.cadence.firstFrameAt ? done() : setTimeout(wait, 10));
            wait();
        });
        return window.wuselgarten.cadence.firstFrameAt;
    });
    await page.evaluate((text) => window.wuselgarten.request('replay', { text }), warmUp);
    await page.waitForFunction(() => !window.wuselgarten.state().replaying, { timeout: 120000, polling: 50 });
    const result = await page.evaluate(async (ticks) => {
        const { request, cadence } = window.wuselgarten;
        const from = (await request('dump')).tick;
        const start = performance.now();
        cadence.intervals.length = 0;
        let now = from;
        while (now < from + ticks) {
            await new Promise((done) => setTimeout(done, 100));
            now = window.wuselgarten.state().tick;
        }
        const seconds = (performance.now() - start) / 1000;
        const intervals = [...cadence.intervals];
        return { rate: (now - from) / seconds, intervals };
    }, MeasuredTicks);
    await page.close();
    return { ...result, first };
}

function siteSize() {
    const files = [];
    const walk = (dir) => readdirSync(dir).forEach((name) => {
        const path = join(dir, name);
        statSync(path).isDirectory() ? walk(path) : files.push(path);
    });
    walk(site);
    const raw = files.reduce((sum, file) => sum + statSync(file).size, 0);
    const gzipped = files.reduce((sum, file) => sum + gzipSync(readFileSync(file), { level: 9 }).length, 0);
    const wasm = gzipSync(readFileSync(join(site, 'wuselgarten.wasm')), { level: 9 }).length;
    return { raw, gzipped, wasm };
}

const chromium = await openBrowser(site);
try {
    for (const [name, warmUp] of Object.entries(Cases)) {
        const native = [];
        const node = [];
        const page = [];
        const cadence = [];
        const firsts = [];
        for (let round = 0; round < Number(rounds); round++) {
            native.push(runnerRate(nativeRunner, warmUp));
            node.push(runnerRate(nodeRunner, warmUp));
            const measured = await pageRate(chromium, warmUp);
            page.push(measured.rate);
            firsts.push(measured.first);
            cadence.push(...measured.intervals);
        }
        const fps = 1000 / median(cadence);
        const slow = cadence.filter((ms) => ms > 1000 / 55).length / cadence.length;
        const rounded = (rates) => rates.map((r) => r.toFixed(0)).join(' ');
        const ratio = (rates) => (median(rates) / median(native)).toFixed(2);
        console.log(`${name}: native ${median(native).toFixed(0)} ticks/s, node ${median(node).toFixed(0)} ` +
            `ticks/s (ratio ${ratio(node)}), Chromium ${median(page).toFixed(0)} ticks/s (ratio ${ratio(page)}) ` +
            `(rounds: native ${rounded(native)}; node ${rounded(node)}; Chromium ${rounded(page)})`);
        console.log(`  animation frames meanwhile: median ${median(cadence).toFixed(1)} ms (${fps.toFixed(1)} per second), ` +
            `${(100 * slow).toFixed(1)} % longer than 1/55 s; first frame ${median(firsts).toFixed(0)} ms after loading`);
    }
    const size = siteSize();
    console.log(`site: ${(size.raw / 1e6).toFixed(2)} MB, gzipped ${(size.gzipped / 1e6).toFixed(2)} MB ` +
        `(of it the module ${(size.wasm / 1e6).toFixed(2)} MB)`);
} finally {
    await chromium.close();
}
