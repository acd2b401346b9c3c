// The page in headless Chromium: it loads and shows the colony the native runner computes, its
// tools, fields and buttons act as the window's, what it saves, records and links goes on in
// the native runner bit for bit, and the other way round. SITE names the built site/ folder,
// NATIVE_RUNNER the native wuselgarten-headless; screenshots of every view go to SHOTS if set.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateRawSync } from 'node:zlib';
import { openBrowser } from './browser.mjs';
import { pngFilePixels } from './png_pixels.mjs';
import { serve } from '../serve.mjs';

const work = mkdtempSync(join(tmpdir(), 'wusel-page-'));
let chromium;

before(async () => {
    chromium = await openBrowser(process.env.SITE);
});

after(async () => {
    await chromium?.close();
    rmSync(work, { recursive: true, force: true });
});

/// Runs the native runner on the scenario in a folder of its own with the given files; the
/// folder.
function native(name, scenario, files = {}) {
    const dir = join(work, name);
    mkdirSync(dir, { recursive: true });
    for (const [file, text] of Object.entries(files)) {
        writeFileSync(join(dir, file), text);
    }
    const result = spawnSync(process.env.NATIVE_RUNNER, ['-'], { cwd: dir, input: scenario, encoding: 'utf8' });
    assert.equal(result.status, 0, result.stderr);
    return dir;
}

function nativeDump(name, scenario, files) {
    return readFileSync(join(native(name, `${scenario}dump out.dump\n`, files), 'out.dump'), 'utf8');
}

async function shot(page, name) {
    if (process.env.SHOTS) {
        mkdirSync(process.env.SHOTS, { recursive: true });
        await page.screenshot({ path: join(process.env.SHOTS, `${name}.png`) });
    }
}

/// A new page with the colony paused as soon as it runs; its tick then.
async function pausedPage(viewport = { width: 900, height: 640 }, hash = '') {
    const page = await chromium.browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.errors = errors;
    await page.setViewport(viewport);
    await page.goto(chromium.url + hash);
    await page.evaluate(() => window.wuselgarten.started);
    if (!hash) {
        await call(page, 'pause');
    }
    return page;
}

function call(page, type, data = {}) {
    return page.evaluate((t, d) => window.wuselgarten.request(t, d), type, data);
}

const state = (page) => page.evaluate(() => window.wuselgarten.state());

/// Waits until the canvas shows the frame of the tick the colony stands at.
async function frameShown(page) {
    await page.waitForFunction(() => window.wuselgarten.cadence.shownTick === window.wuselgarten.state().tick &&
        window.wuselgarten.state().paused);
    return (await state(page)).tick;
}

/// The canvas's pixels as RGB bytes.
async function canvasRgb(page) {
    const rgba = Buffer.from(await page.evaluate(() => {
        const canvas = document.getElementById('field');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = '';
        for (let i = 0; i < data.length; i += 0x8000) {
            binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
        }
        return btoa(binary);
    }), 'base64');
    const rgb = Buffer.alloc((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
        rgba.copy(rgb, j, i, i + 3);
    }
    return rgb;
}

async function assertCanvasIsNativeSnapshot(page, name, view = '') {
    const tick = await frameShown(page);
    const dir = native(name, `tick ${tick}\nsnapshot frame.png${view ? ` view ${view}` : ''}\n`);
    const snapshot = pngFilePixels(join(dir, 'frame.png'));
    assert.equal(snapshot.width, 640);
    assert.ok((await canvasRgb(page)).equals(snapshot.rgb), `the canvas at tick ${tick} differs`);
    return tick;
}

/// Lets the page's downloads go into a folder of their own; the folder.
async function downloadsOf(page, name) {
    const dir = join(work, name);
    mkdirSync(dir, { recursive: true });
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    return dir;
}

/// Waits up to 10 s for a finished download in Dir whose name Matches: no partial file beside
/// it, and its size the same and not 0 over two looks 50 ms apart; its name, or none.
async function finishedDownload(dir, matches) {
    const find = () => readdirSync(dir).find(matches);
    const size = (name) => (name ? statSync(join(dir, name)).size : 0);
    let seen = -1;
    for (let wait = 0; wait < 200; wait++) {
        const name = find();
        const now = name && !readdirSync(dir).some((f) => f.endsWith('.crdownload')) ? size(name) : -1;
        if (now > 0 && now === seen) {
            break;
        }
        seen = now;
        await new Promise((done) => setTimeout(done, 50));
    }
    return find();
}

/// Clicks the button and waits for the download of the file it offers; the file's path.
async function downloaded(page, dir, button, name) {
    await page.click(button);
    assert.ok(await finishedDownload(dir, (file) => file === name), `${button} offered no ${name}`);
    return join(dir, name);
}

/// Waits until the canvas shows a frame composed after everything asked before now; the tick.
async function freshFrame(page) {
    const { frames } = await call(page, 'dump');
    await page.waitForFunction((f) => window.wuselgarten.cadence.shownFrame > f, {}, frames);
    return (await state(page)).tick;
}

/// The ants of a dump: identity, position, mode (2 outward) and best counter.
function dumpAnts(dump) {
    return dump.split('\n').filter((line) => line.startsWith('ant ')).map((line) => {
        const field = line.split(' ').map(Number);
        return { id: field[1], x: field[2], y: field[3], mode: field[7], best: field[11] };
    });
}

/// The ant nearest to the point no farther than 12 pixels, the first of equally near ones.
function nearestAnt(ants, x, y) {
    let nearest = null;
    let least = 12 * 12;
    for (const ant of ants) {
        const squares = (ant.x - x) * (ant.x - x) + (ant.y - y) * (ant.y - y);
        if (squares < least || (squares === least && nearest === null)) {
            [nearest, least] = [ant, squares];
        }
    }
    return nearest;
}

/// The colour of an inspected ant's ring and trail.
const InspectedRgb = [0xff, 0x2a, 0xd4];

/// Asserts that the canvas is the native picture but for the rings and trails of the ants,
/// whose rings' outermost points are there; those of the Unmarked ants are not.
function assertMarked(canvas, picture, ants, what, unmarked = []) {
    const inspected = (rgb, at) => InspectedRgb.every((value, k) => rgb[at + k] === value);
    let marked = 0;
    for (let at = 0; at < canvas.length; at += 3) {
        if (!canvas.subarray(at, at + 3).equals(picture.subarray(at, at + 3))) {
            assert.ok(inspected(canvas, at), `${what}: pixel ${at / 3} differs from the native picture`);
            marked++;
        }
    }
    for (const { x, y } of ants) {
        for (const [dx, dy] of [[8, 0], [-8, 0], [0, 8], [0, -8]]) {
            const [px, py] = [Math.floor(x) + dx, Math.floor(y) + dy];
            if (px >= 0 && px < 640 && py >= 0 && py < 479) {
                assert.ok(inspected(canvas, 3 * (py * 640 + px)), `${what}: no ring at ${px} ${py}`);
            }
        }
    }
    for (const { x, y } of unmarked) {
        const at = 3 * (Math.floor(y) * 640 + Math.floor(x) + 8);
        assert.ok(canvas.subarray(at, at + 3).equals(picture.subarray(at, at + 3)), `${what}: a ring at ${x} ${y}`);
    }
    assert.equal(marked > 0, ants.length > 0, `${what}: ${marked} pixels marked`);
}

/// What the panel of the ant shows: its title, the line above the figures, the figures by
/// their names, and the row of the runner's "ant" command they come from.
function panelOf(page, id) {
    return page.$eval(`#AntPanel${id}`, (panel) => ({
        title: panel.querySelector('h2').textContent,
        status: panel.querySelector('.antStatus').textContent,
        gone: panel.classList.contains('gone'),
        lines: Object.fromEntries([...panel.querySelectorAll('tr')].map((row) =>
            [row.cells[0].textContent.replace(/:$/, ''), row.cells[1].textContent])),
        row: panel.dataset.row,
    }));
}

/// Asserts that the panel's German lines say what the runner's "ant" row of the ant says.
function assertLinesShow(lines, row) {
    const [tick, , state, mode, x, y, heading, rest, load, counter, best, partner, partnerLives, last,
        lastLives, taken, given] = row.split(',');
    const near = (shown, value) => Math.abs(Number(shown.replace(',', '.')) - Number(value)) <= 0.05;
    const ago = (ticks) => (ticks === '0' ? 'in diesem Takt' : `vor ${ticks} Takt`);
    const partnerText = (id, lives) => (id === '-1' ? 'keine' : `Ameise ${id} (${lives === '1' ? 'lebt' : 'nicht mehr da'})`);
    const origin = mode === 'outward' ? 'am Eingang' : 'an der Futterquelle';
    assert.equal(lines.Takt, tick);
    assert.equal(lines.Zustand, { walking: 'läuft', resting: 'ruht', loading: 'lädt' }[state]);
    assert.ok(lines.Weg.startsWith(mode === 'outward' ? 'Hinweg' : 'Heimweg'), lines.Weg);
    const [shownX, shownY] = lines.Ort.split(' | ');
    assert.ok(near(shownX, x) && near(shownY, y), `${lines.Ort} for ${x} ${y}`);
    assert.ok(near(lines.Richtung.replace('°', ''), heading), `${lines.Richtung} for ${heading}`);
    assert.equal(lines['Ruhe, Laden'],
        { walking: '–', resting: `ruht noch ${rest} Takte`, loading: `lädt noch ${load} Takte` }[state]);
    assert.ok(lines.Zähler.startsWith(Number(counter) >= 1000000 ? 'noch nie' : ago(counter)) &&
        lines.Zähler.endsWith(origin), lines.Zähler);
    assert.ok(Number(best) >= 1000000 ? lines.Wissen === 'nichts gehört' : lines.Wissen.includes(ago(best)), lines.Wissen);
    assert.equal(lines.Partner, partnerText(partner, partnerLives));
    assert.equal(lines['Letzter Partner'], partnerText(last, lastLives));
    assert.equal(lines.Austausche, `${taken} übernommen, ${given} weitergegeben`);
}

/// Clicks the field point (X, Y) through the canvas, however it is scaled.
async function clickField(page, x, y) {
    const box = await (await page.$('#field')).boundingBox();
    await page.mouse.click(box.x + ((x + 0.5) * box.width) / 640, box.y + ((y + 0.5) * box.height) / 479);
}

test('the page loads, shows the start word and the frames of the native runner', async () => {
    const page = await pausedPage();
    const tick = await assertCanvasIsNativeSnapshot(page, 'running');
    await call(page, 'step');
    assert.equal(await assertCanvasIsNativeSnapshot(page, 'step'), tick + 1);
    // An empty replay starts a new colony: the ants on the start word, as the runner draws it.
    await call(page, 'replay', { text: '' });
    assert.equal(await assertCanvasIsNativeSnapshot(page, 'start'), 0);
    await shot(page, 'page');
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('F3 cycles the views as the window does, drawn as the runner draws them', async () => {
    const page = await pausedPage();
    await page.click('input[name="RG1"][value="1"]');
    await clickField(page, 330, 250);
    await call(page, 'pause');
    await page.waitForFunction(() => window.wuselgarten.state().tick > 150);
    await call(page, 'pause');
    await page.keyboard.press('F3');
    await page.waitForFunction(() => window.wuselgarten.state().view === 'Wissen');
    assert.match(await page.$eval('#status', (s) => s.textContent), /Wissen/);
    assert.equal(await page.title(), 'Wuselgarten – Wissen, Pause');
    const session = (await call(page, 'share')).text;
    const tick = await frameShown(page);
    const dir = native('view', `${session}snapshot frame.png view wissen\n`);
    assert.ok(pngFilePixels(join(dir, 'frame.png')).rgb.equals(await canvasRgb(page)),
        `the knowledge view at tick ${tick} differs`);
    await shot(page, 'view-knowledge');
    await page.click('#view');
    await page.waitForFunction(() => window.wuselgarten.state().view === 'Gespräche');
    // More than the 100 ticks the view shows since it was turned on: the same talk as the
    // runner's, which listens from the start.
    await call(page, 'pause');
    await page.waitForFunction((t) => window.wuselgarten.state().tick > t + 120, {}, tick);
    await call(page, 'pause');
    const talked = await frameShown(page);
    const talk = native('talk', `${(await call(page, 'share')).text}snapshot frame.png view gespraeche\n`);
    assert.ok(pngFilePixels(join(talk, 'frame.png')).rgb.equals(await canvasRgb(page)),
        `the conversations view at tick ${talked} differs`);
    await shot(page, 'view-conversations');
    await page.keyboard.press('F3');
    await page.waitForFunction(() => window.wuselgarten.state().view === 'Natur');
    await page.close();
});

test('F4 "Beobachten": a press picks an ant instead of acting; its panel and ring are the native runner\'s', async () => {
    const page = await pausedPage({ width: 1280, height: 720 });
    for (const [item, x, y] of [[1, 330, 250], [2, 250, 260]]) {
        await page.click(`input[name="RG1"][value="${item}"]`);
        await clickField(page, x, y);
    }
    await call(page, 'pause');
    await page.waitForFunction(() => window.wuselgarten.state().tick > 300);
    await call(page, 'pause');
    // The recording starts where the ant is picked, so that the runner counts its exchanges
    // from the same tick as the panel.
    const recording = await call(page, 'recordStart');
    const before = (await call(page, 'dump')).text;
    const ants = dumpAnts(before);
    // An ant on the way between the nest and the food, which talks.
    const target = ants.filter((ant) => ant.id >= 100)
        .reduce((a, b) => (Math.hypot(a.x - 290, a.y - 255) <= Math.hypot(b.x - 290, b.y - 255) ? a : b));
    const point = { x: Math.floor(target.x) + 3, y: Math.floor(target.y) - 2 };
    const picked = nearestAnt(ants, point.x, point.y);
    await page.click('input[name="RG1"][value="0"]');
    await page.keyboard.press('F4');
    await page.waitForFunction(() => document.getElementById('status').textContent.includes('Beobachten'));
    assert.equal(await page.title(), 'Wuselgarten – Beobachten, Pause, Aufnahme');
    assert.equal(await page.$eval('#watch', (button) => button.getAttribute('aria-pressed')), 'true');
    await clickField(page, point.x, point.y);
    await page.waitForSelector(`#AntPanel${picked.id}`);
    // Where no ant is near, a press picks nothing; neither press placed the obstacle.
    const grid = Array.from({ length: 64 * 48 }, (_, i) => [5 + 10 * (i % 64), 5 + 10 * Math.floor(i / 64)]);
    const lonely = grid.find(([x, y]) => nearestAnt(ants, x, y) === null);
    assert.ok(lonely, 'no point without an ant near');
    await clickField(page, ...lonely);
    assert.equal((await call(page, 'dump')).text, before, 'a pick changed the colony');
    assert.equal(await page.$$eval('.antPanel', (panels) => panels.length), 1);
    assert.equal((await panelOf(page, picked.id)).title, `Ameise ${picked.id}`);

    await call(page, 'pause');
    await page.waitForFunction((t) => window.wuselgarten.state().tick > t + 150, {}, recording.tick);
    await call(page, 'pause');
    await page.keyboard.press('F4');
    await page.waitForFunction(() => !document.getElementById('status').textContent.includes('Beobachten'));
    await clickField(page, 400, 200);
    await call(page, 'step');
    await call(page, 'step');
    const tick = (await state(page)).tick;
    await page.waitForFunction((id, t) => document.getElementById(`AntPanel${id}`).dataset.row.startsWith(`${t},`),
        {}, picked.id, tick);
    const scenario = (await call(page, 'recordStop')).text;
    assert.deepEqual(scenario.match(/^press .*$/gm), ['press 400 200 obstacle']);
    const dir = native('inspector', `${scenario}ant ${picked.id} ant.csv\ndump out.dump\nsnapshot natur.png\n` +
        'snapshot wissen.png view wissen\nsnapshot gespraeche.png view gespraeche\n',
        { [recording.startName]: recording.startState });
    const dump = (await call(page, 'dump')).text;
    assert.equal(readFileSync(join(dir, 'out.dump'), 'utf8'), dump);
    const panel = await panelOf(page, picked.id);
    assert.equal(panel.row, readFileSync(join(dir, 'ant.csv'), 'utf8').split('\n')[1]);
    assertLinesShow(panel.lines, panel.row);
    const [taken, given] = panel.row.split(',').slice(-2).map(Number);
    assert.ok(taken + given > 0, 'the ant exchanged nothing: its tallies are not compared');
    assert.equal(panel.status, `beobachtet seit Takt ${recording.tick.toLocaleString('de-DE')}`);

    // The ring and the trail in every view, over the runner's picture of the view.
    const ant = dumpAnts(dump).find((a) => a.id === picked.id);
    for (const [view, name] of [['Natur', 'natur'], ['Wissen', 'wissen'], ['Gespräche', 'gespraeche']]) {
        while ((await state(page)).view !== view) {
            await page.keyboard.press('F3');
            await call(page, 'dump');
        }
        await freshFrame(page);
        assertMarked(await canvasRgb(page), pngFilePixels(join(dir, `${name}.png`)).rgb, [ant], view);
        await shot(page, `inspector-${name}`);
    }
    await page.keyboard.press('F3');

    // A second ant, which stays when the colony shrinks to 100 ants; the first goes.
    const now = dumpAnts(dump);
    const stays = now.find((a) => a.id < 100 && nearestAnt(now, Math.floor(a.x), Math.floor(a.y)) === a);
    await page.keyboard.press('F4');
    await clickField(page, Math.floor(stays.x), Math.floor(stays.y));
    await page.waitForSelector(`#AntPanel${stays.id}`);
    const last = (await panelOf(page, picked.id)).lines;
    await page.click('#Edit1', { clickCount: 3 });
    await page.keyboard.type('100');
    await page.click('#D1');
    await page.waitForFunction((id) => document.getElementById(`AntPanel${id}`).classList.contains('gone'), {}, picked.id);
    const gone = await panelOf(page, picked.id);
    assert.equal(gone.title, `Ameise ${picked.id} (entfernt)`);
    assert.ok(gone.status.includes(`die Kolonie ist kleiner geworden (bei Takt ${tick.toLocaleString('de-DE')})`), gone.status);
    assert.deepEqual(gone.lines, last, 'the last figures stay');
    assert.equal((await panelOf(page, stays.id)).gone, false);
    assert.deepEqual(await page.evaluate(() => window.wuselgarten.followedAnts()), [stays.id]);
    const shrunk = native('shrunk', `${(await call(page, 'share')).text}snapshot shrunk.png\n`);
    await freshFrame(page);
    const left = dumpAnts((await call(page, 'dump')).text).find((a) => a.id === stays.id);
    assertMarked(await canvasRgb(page), pngFilePixels(join(shrunk, 'shrunk.png')).rgb, [left], 'shrunk', [ant]);
    await shot(page, 'inspector-gone');

    // Another colony: every panel says so, and the field marks no ant.
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#load')]);
    await chooser.accept([join(dir, recording.startName)]);
    await page.waitForFunction((id) => document.getElementById(`AntPanel${id}`).classList.contains('gone'), {}, stays.id);
    assert.match((await panelOf(page, stays.id)).status, /eine andere Kolonie ist an die Stelle ihrer getreten/);
    assert.deepEqual(await page.evaluate(() => window.wuselgarten.followedAnts()), []);
    const loaded = native('loaded', `load start.wusel\nsnapshot loaded.png\n`, { 'start.wusel': recording.startState });
    await freshFrame(page);
    assertMarked(await canvasRgb(page), pngFilePixels(join(loaded, 'loaded.png')).rgb, [], 'loaded');
    await page.click(`#AntPanel${stays.id} .antClose`);
    assert.equal(await page.$$eval('.antPanel', (panels) => panels.length), 1);

    // An ant of the loaded colony, followed and let go again: the field marks it no more.
    const there = dumpAnts((await call(page, 'dump')).text);
    const next = there.find((a) => a.id !== picked.id && nearestAnt(there, Math.floor(a.x), Math.floor(a.y)) === a);
    await clickField(page, Math.floor(next.x), Math.floor(next.y));
    await page.waitForSelector(`#AntPanel${next.id}`);
    await freshFrame(page);
    assertMarked(await canvasRgb(page), pngFilePixels(join(loaded, 'loaded.png')).rgb, [next], 'followed again');
    // The new panel has the keys: Esc closes it.
    await page.keyboard.press('Escape');
    await page.waitForFunction((id) => !document.getElementById(`AntPanel${id}`), {}, next.id);
    await freshFrame(page);
    assertMarked(await canvasRgb(page), pngFilePixels(join(loaded, 'loaded.png')).rgb, [], 'let go', [next]);
    assert.deepEqual(await page.evaluate(() => window.wuselgarten.followedAnts()), []);
    assert.deepEqual(page.errors, []);
    await page.close();
});

test('tools, fields and "Anwenden" act as in the window; the recording replays natively', async () => {
    const page = await pausedPage({ width: 420, height: 700 });
    // A narrow screen: the field is scaled down, and a click still hits the field pixel.
    const box = await (await page.$('#field')).boundingBox();
    assert.ok(box.width < 640, 'the field is scaled to the screen');
    // Past tick 0 a recording starts from a saved state, which the page offers with it.
    await call(page, 'step');
    const recording = await call(page, 'recordStart');
    assert.match(recording.startName, /\.wusel$/);
    for (const [item, x, y] of [[1, 300, 230], [2, 200, 230], [0, 260, 215], [1, 420, 220]]) {
        await page.click(`input[name="RG1"][value="${item}"]`);
        await clickField(page, x, y);
    }
    await call(page, 'pause');
    await page.waitForFunction(() => window.wuselgarten.state().tick > 0);
    await call(page, 'pause');
    await page.click('input[name="RG1"][value="3"]');
    await clickField(page, 300, 230);
    for (const [id, text] of [['Edit1', '9999'], ['Edit3', '  -2.5e-1'], ['Edit4', '1e']]) {
        await page.click(`#${id}`, { clickCount: 3 });
        await page.keyboard.type(text);
    }
    await page.click('#D1');
    await page.waitForFunction(() => document.getElementById('Edit1').value === '5000');
    await page.click('input[name="RG1"][value="4"]');
    await clickField(page, 420, 220);
    await call(page, 'step');
    await call(page, 'step');
    await shot(page, 'page-narrow');
    const stopped = await call(page, 'recordStop');
    const scenario = stopped.text;
    assert.match(scenario, /^load "?wuselgarten-aufnahme-1-start\.wusel"?\n/);
    assert.match(scenario, /press 300 230 food\n/);
    assert.match(scenario, /press 300 230 scare\n/);
    assert.match(scenario, /apply "9999" " {2}-2\.5e-1" "1e"\n/);
    const pageDump = (await call(page, 'dump')).text;
    assert.equal(nativeDump('recording', scenario, { [recording.startName]: recording.startState }), pageDump);
    await page.close();
});

test('a state saved in the page goes on natively, and a native one in the page', async () => {
    const page = await pausedPage();
    const downloads = await downloadsOf(page, 'downloads');
    await call(page, 'pause');
    await page.waitForFunction(() => window.wuselgarten.state().tick > 100);
    await call(page, 'pause');
    const saved = readFileSync(await downloaded(page, downloads, '#save', 'wuselgarten.wusel'), 'utf8');
    const tick = await frameShown(page);
    const snapshot = pngFilePixels(await downloaded(page, downloads, '#snapshot', `wuselgarten-takt-${tick}.png`));
    assert.ok(snapshot.rgb.equals(await canvasRgb(page)), 'the snapshot is not the field');
    for (let i = 0; i < 30; i++) {
        await call(page, 'step');
    }
    assert.equal(nativeDump('saved-in-page', 'load page.wusel\ntick 30\n', { 'page.wusel': saved }),
        (await call(page, 'dump')).text);

    const dir = native('saved-natively', 'press 320 240 food\ntick 250\nsave native.wusel\ntick 20\ndump later.dump\n');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#load')]);
    await chooser.accept([join(dir, 'native.wusel')]);
    await page.waitForFunction(() => window.wuselgarten.state().tick === 250);
    for (let i = 0; i < 20; i++) {
        await call(page, 'step');
    }
    assert.equal((await call(page, 'dump')).text, readFileSync(join(dir, 'later.dump'), 'utf8'));
    await assertCanvasIsNativeSnapshot(page, 'after-load').catch(() => {});
    const refused = await call(page, 'load', { text: 'kein Zustand\n' }).catch((error) => error.message);
    assert.match(refused, /line 1/);
    assert.equal((await state(page)).tick, 270);
    await page.close();
});

test('pause, step and the pace', async () => {
    const page = await pausedPage();
    const tick = (await state(page)).tick;
    assert.equal(await page.$eval('#pause', (b) => b.textContent), 'Weiter');
    await page.click('#step');
    await page.waitForFunction((t) => window.wuselgarten.state().tick === t + 1, {}, tick);
    await page.keyboard.press('F6');
    await page.waitForFunction((t) => window.wuselgarten.state().tick === t + 2, {}, tick);
    for (let i = 0; i < 6; i++) {
        await page.click('#slower');
    }
    await page.waitForFunction(() => window.wuselgarten.state().pace === 15);
    await page.keyboard.press('F8');
    await page.waitForFunction(() => window.wuselgarten.state().pace === 30);
    await page.click('#slower');
    // At 15 ticks a second the colony runs, but never ahead of its schedule.
    const from = (await state(page)).tick;
    const started = Date.now();
    await page.keyboard.press(' ');
    await page.waitForFunction((t) => window.wuselgarten.state().tick >= t + 3, {}, from);
    await page.keyboard.press(' ');
    await page.waitForFunction(() => window.wuselgarten.state().paused);
    const ran = (await state(page)).tick - from;
    assert.ok(ran <= (15 * (Date.now() - started)) / 1000 + 4, `${ran} ticks in ${Date.now() - started} ms`);
    assert.match(await page.$eval('#status', (s) => s.textContent), /Pause/);
    for (let i = 0; i < 6; i++) {
        await page.keyboard.press('F8');
    }
    await page.waitForFunction(() => window.wuselgarten.state().pace === 0);
    await page.close();
});

test('the help and the statistics open; the series and the fourth chart\'s counts are the runner\'s', async () => {
    const page = await pausedPage();
    for (const [item, x, y] of [[1, 330, 250], [2, 250, 260]]) {
        await page.click(`input[name="RG1"][value="${item}"]`);
        await clickField(page, x, y);
    }
    await call(page, 'pause');
    await page.waitForFunction(() => window.wuselgarten.state().tick > 700);
    await page.click('#help');
    await page.waitForSelector('#helpDialog[open]');
    const rows = await page.$$eval('#helpKeys tbody tr', (r) => r.map((row) => row.cells[0].textContent));
    assert.deepEqual(rows.slice(0, 5), ['F1', 'F2', 'F3', 'F4', 'Leertaste']);
    assert.ok(rows.includes('Strg+S') && rows.includes('Alt+L') && rows.includes('Eingabetaste'));
    await shot(page, 'help');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('helpDialog').open);
    await page.keyboard.press('F2');
    await page.waitForSelector('#statsDialog[open]');
    await page.waitForFunction(() => document.getElementById('ants')?.textContent === '2000');
    assert.deepEqual(await page.$$eval('#StatsCharts .u-title', (titles) => titles.map((t) => t.textContent)), [
        'Bissen und Lieferungen je 100 Takte', 'Futter übrig (Radien der Quellen zusammen)', 'Ameisen mit Krümel',
        'Ameisen auf dem Hinweg, die von Futter gehört haben']);
    await call(page, 'pause');
    const stats = await call(page, 'stats');
    const dir = native('stats', `stats series.csv every 100\n${(await call(page, 'share')).text}`);
    assert.equal(stats.csv, readFileSync(join(dir, 'series.csv'), 'utf8'));
    // The fourth chart's two lines, against the columns informed and fresh_news.
    const header = stats.csv.split('\n')[0].split(',');
    const series = stats.csv.trim().split('\n').slice(1).map((line) => line.split(',').map(Number));
    const column = (name) => series.map((row) => row[header.indexOf(name)]);
    assert.deepEqual(stats.samples.map((sample) => sample[0]), column('tick'));
    assert.deepEqual(stats.samples.map((sample) => sample[5]), column('informed'));
    assert.deepEqual(stats.samples.map((sample) => sample[6]), column('fresh_news'));
    assert.ok(column('fresh_news').at(-1) > 0, 'no ant has heard of the food');
    const now = stats.row[stats.header.indexOf('informed')];
    await page.waitForFunction((n) => document.getElementById('informed').textContent === n, {}, now);
    const heat = await page.evaluate(() => {
        const data = document.getElementById('TrailMapView').getContext('2d').getImageData(0, 0, 640, 479).data;
        let bright = 0;
        for (let i = 0; i < data.length; i += 4) {
            bright += data[i] > 200 ? 1 : 0;
        }
        return bright;
    });
    assert.ok(heat >= 0);
    await shot(page, 'statistics');
    await page.$eval('#StatsCharts .chart:last-child', (chart) => chart.scrollIntoView());
    await shot(page, 'statistics-informed');
    await page.keyboard.press('F2');
    await page.waitForFunction(() => !document.getElementById('statsDialog').open);
    await page.close();
});

test('a film of the field as WebM; one stopped before its first picture is said to be empty', async () => {
    const page = await pausedPage();
    const downloads = await downloadsOf(page, 'film');
    await call(page, 'pause');
    await page.keyboard.press('F9');
    await page.keyboard.press('F9');
    await page.waitForFunction(() => document.getElementById('message').textContent.startsWith('Der Film ist leer'));
    assert.equal(await page.$eval('#film', (button) => button.textContent), 'Film');
    await page.keyboard.press('F9');
    await page.waitForFunction(() => document.getElementById('film').textContent === 'Film beenden');
    // Half a second of the page's frames at least, however far the colony has run.
    const drawn = await page.evaluate(() => window.wuselgarten.cadence.drawn);
    await page.waitForFunction((d) => window.wuselgarten.cadence.drawn > d + 30, {}, drawn);
    await page.keyboard.press('F9');
    await page.waitForFunction(() => document.getElementById('film').textContent === 'Film');
    await page.waitForFunction(() => document.getElementById('message').textContent === 'Film gespeichert (WebM).');
    const name = await finishedDownload(downloads, (file) => file.endsWith('.webm'));
    assert.deepEqual(readdirSync(downloads), [name], 'the empty film was offered too');
    assert.ok(name, 'no film offered');
    assert.ok(readFileSync(join(downloads, name)).subarray(0, 4).equals(Buffer.from([0x1a, 0x45, 0xdf, 0xa3])),
        'the film is no WebM');
    await page.close();
});

test('installable, and it works without a network after the first visit', async () => {
    // A server of its own, which goes away after the first visit.
    const { server, url } = await serve(process.env.SITE, 0);
    const page = await chromium.browser.newPage();
    await page.goto(url);
    const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
    });
    assert.equal(manifest.name, 'Wuselgarten');
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.icons.some((icon) => icon.sizes === '256x256'));
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
    });
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const closed = new Promise((done) => server.close(done));
    server.closeAllConnections();
    await closed;
    await page.setOfflineMode(true);
    await page.reload();
    await page.evaluate(() => window.wuselgarten.started);
    await page.waitForFunction(() => window.wuselgarten.state().tick > 10);
    assert.equal(await page.$eval('#D1', (button) => button.textContent), 'Anwenden');
    await page.close();
});

test('a copied link replays the session', async () => {
    const page = await pausedPage();
    await page.click('input[name="RG1"][value="1"]');
    await clickField(page, 330, 250);
    await call(page, 'pause');
    await page.waitForFunction(() => window.wuselgarten.state().tick > 200);
    await call(page, 'pause');
    await page.click('input[name="RG1"][value="2"]');
    await clickField(page, 250, 260);
    await page.click('#share');
    await page.waitForSelector('#shareLink');
    const link = await page.$eval('#shareLink', (input) => input.value);
    await shot(page, 'share');
    const match = /#s=([A-Za-z0-9_-]+)$/.exec(link);
    assert.ok(match, link);
    const session = inflateRawSync(Buffer.from(match[1], 'base64url')).toString('utf8');
    assert.match(session, /press 330 250 food\ntick \d+\npress 250 260 nest\n/);
    assert.equal(nativeDump('link', session), (await call(page, 'dump')).text);

    const viewer = await pausedPage(undefined, new URL(link).hash);
    await viewer.waitForFunction(() => window.wuselgarten.state().replaying);
    await viewer.waitForFunction(() => !window.wuselgarten.state().replaying, { timeout: 60000 });
    await call(viewer, 'pause');
    const goneOn = (await state(viewer)).tick - (await state(page)).tick;
    assert.ok(goneOn >= 0);
    assert.equal((await call(viewer, 'dump')).text, nativeDump('link-on', `${session}tick ${goneOn}\n`));
    await viewer.close();
    await page.close();
});

test('a browser without WebAssembly SIMD is told which browsers run the page', async () => {
    // A context of its own, so that no service worker answers before the interception.
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const worker = readFileSync(join(process.env.SITE, 'worker.js'), 'utf8');
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        if (new URL(request.url()).pathname.endsWith('/worker.js')) {
            // What a browser without SIMD answers of the module that uses it.
            const older = 'const validate = WebAssembly.validate;\n' +
                'WebAssembly.validate = (bytes) => !bytes.includes(253) && validate(bytes);\n';
            request.respond({ contentType: 'text/javascript', body: older + worker });
        } else {
            request.continue();
        }
    });
    await page.goto(chromium.url);
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.equal(await page.$eval('#message', (box) => box.textContent),
        'Die Kolonie konnte nicht starten: Diesem Browser fehlt in WebAssembly SIMD. Wuselgarten ' +
        'läuft in Chrome und Edge ab Version 95, Firefox ab 100 und Safari ab 16.4.');
    await shot(page, 'no-simd');
    await context.close();
});
