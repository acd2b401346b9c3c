// The runner for node against the native runner: the same scenarios give the same files, byte
// for byte (the GIF films too; the pictures pixel for pixel: the two PNG writers compress
// differently), the same messages and the same exit statuses. NATIVE_RUNNER and NODE_RUNNER
// name the two programs, SCENARIOS the folder of scenario files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pngFilePixels } from './png_pixels.mjs';

const scenarios = process.env.SCENARIOS;
const runners = {
    native: [process.env.NATIVE_RUNNER],
    node: [process.execPath, process.env.NODE_RUNNER],
};

const work = mkdtempSync(join(tmpdir(), 'wusel-fidelity-'));
process.on('exit', () => rmSync(work, { recursive: true, force: true }));

/// Runs the scenario (a file of SCENARIOS, or "-" with input) with the arguments in a folder
/// of each runner's own; the outcome of each.
function runBoth(name, args, { input, before } = {}) {
    const outcomes = {};
    for (const [which, command] of Object.entries(runners)) {
        const dir = join(work, name, which);
        spawnSync('mkdir', ['-p', dir]);
        before?.(dir, which);
        const result = spawnSync(command[0], [...command.slice(1), ...args], {
            cwd: dir,
            input,
            encoding: 'latin1',
        });
        outcomes[which] = { dir, status: result.status, stdout: result.stdout, stderr: result.stderr };
    }
    return outcomes;
}

/// Every file under Dir, as paths relative to it.
function filesUnder(dir, prefix = '') {
    return readdirSync(join(dir, prefix)).sort().flatMap((name) => {
        const path = join(prefix, name);
        return statSync(join(dir, path)).isDirectory() ? filesUnder(dir, path) : [path];
    });
}

function assertSameFiles({ native, node }) {
    assert.equal(node.stderr, native.stderr);
    assert.equal(node.status, native.status);
    assert.equal(node.stdout, native.stdout);
    const files = filesUnder(native.dir);
    assert.deepEqual(filesUnder(node.dir), files);
    assert.ok(files.length > 0);
    for (const file of files) {
        if (file.endsWith('.png')) {
            const a = pngFilePixels(join(native.dir, file));
            const b = pngFilePixels(join(node.dir, file));
            assert.equal(b.width, a.width, file);
            assert.equal(b.height, a.height, file);
            assert.ok(b.rgb.equals(a.rgb), `${file}: the pixels differ`);
        } else {
            assert.ok(readFileSync(join(node.dir, file)).equals(readFileSync(join(native.dir, file))),
                `${file} differs`);
        }
    }
}

const scenario = (name) => join(scenarios, name);

test('every tool, apply and output file', () => {
    assertSameFiles(runBoth('every-tool', [scenario('every-tool.txt')]));
});

test('a saved state goes on alike, with statistics and frames', () => {
    const outcomes = runBoth('save-load', [scenario('save-load.txt')]);
    assertSameFiles(outcomes);
    const dump = (name) => readFileSync(join(outcomes.node.dir, name), 'latin1');
    assert.equal(dump('after-load.dump'), dump('straight-on.dump'));
});

test("each runner goes on from the other's saved state", () => {
    const saved = runBoth('saved-by', [scenario('save-load.txt')]);
    const outcomes = runBoth('load-other', [scenario('load-other.txt')], {
        before: (dir, which) =>
            copyFileSync(join(saved[which === 'node' ? 'native' : 'node'].dir, 'middle.wusel'),
                join(dir, 'middle.wusel')),
    });
    assertSameFiles(outcomes);
    assert.equal(readFileSync(join(outcomes.node.dir, 'other-load.dump'), 'latin1'),
        readFileSync(join(saved.node.dir, 'straight-on.dump'), 'latin1'));
});

test('films of the field and of a view are the same GIFs, byte for byte', () => {
    const outcomes = runBoth('film', [scenario('film.txt')]);
    assertSameFiles(outcomes);
    assert.deepEqual(filesUnder(outcomes.node.dir).filter((file) => file.endsWith('.gif')),
        ['colony.gif', 'knowledge.gif', 'seldom.gif']);
});

test('the default start spreads alike, also from another seed', () => {
    assertSameFiles(runBoth('spread', [scenario('spread.txt')]));
    assertSameFiles(runBoth('spread-seeded', ['--seed', '4000000000', scenario('spread.txt')]));
});

test('the figures of --stats and a sweep run after run', () => {
    const stats = runBoth('stats', ['--stats', '-'], { input: 'tick 50\n' });
    assert.equal(stats.node.status, 0);
    // The times differ from run to run; the names and the counts do not.
    const names = (text) => text.split('\n').map((line) => line.split(' ')[0]);
    assert.deepEqual(names(stats.node.stdout), names(stats.native.stdout));
    assertSameFiles(runBoth('sweep', ['--sweep', '--jobs', '1', '--out', 'table.csv',
        scenario('sweep.txt')]));
    // Where no thread starts, the runs take turns on one.
    assertSameFiles(runBoth('sweep-jobs', ['--sweep', '--jobs', '4', '--out', 'table.csv',
        scenario('sweep.txt')]));
});

test('a broken scenario and a missing file are refused alike', () => {
    const broken = runBoth('broken', [scenario('broken.txt')]);
    assert.notEqual(broken.native.status, 0);
    assert.equal(broken.node.status, broken.native.status);
    assert.equal(broken.node.stderr, broken.native.stderr);
    for (const [name, input] of [['missing', 'load nothing-here.wusel\n'],
        ['film-nowhere', 'film nowhere/film.gif every 2 frames 3\n']]) {
        const missing = runBoth(name, ['-'], { input });
        assert.notEqual(missing.native.status, 0, name);
        assert.equal(missing.node.stderr, missing.native.stderr, name);
        assert.equal(missing.node.status, missing.native.status, name);
    }
});
