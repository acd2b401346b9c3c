// The colony's loop in a worker of its own, as the window's idle loop: as fast as it can between
// the page's messages, or at a fixed pace. Each message is handled between two ticks, at the tick
// the garden has reached, so that a recording of the session replays to the same state. The
// newest frame goes to the page when it asks for one, at most one for each of its animation
// frames.
'use strict';

importScripts('wuselgarten.js');

let M = null;
const early = []; // the messages that came before the module was ready
let frameWanted = false;
let frameSent = -1; // the tick of the last frame sent, -1 for none
let framesSent = 0;
let colony = 0; // how many times another colony took the place of the one before
let frameDirty = true; // something changed since that frame
let timer = null;
const rate = { since: performance.now(), ticks: 0, perSecond: 0 };
const channel = new MessageChannel();

/// A call of the module's function Name with strings copied into its memory; the text it gives
/// back for a const char* result.
function call(name, returnsText, ...args) {
    const copies = [];
    const values = args.map((arg) => {
        if (typeof arg !== 'string') {
            return arg;
        }
        const size = M.lengthBytesUTF8(arg) + 1;
        const at = M._malloc(size);
        M.stringToUTF8(arg, at, size);
        copies.push(at);
        return at;
    });
    const result = M['_' + name](...values);
    copies.forEach((at) => M._free(at));
    return returnsText ? M.UTF8ToString(result) : result;
}

/// A text answer: the text, or an error for one that starts with "!".
function answer(text) {
    return text.startsWith('!') ? { error: text.slice(1) } : { text };
}

function state() {
    return {
        tick: M._wg_tick_count(),
        paused: M._wg_paused() !== 0,
        pace: M._wg_pace(),
        recording: M._wg_recording() !== 0,
        replaying: M._wg_replaying() !== 0,
        ticksPerSecond: rate.perSecond,
        view: call('wg_view', true),
        frames: framesSent,
        colony,
    };
}

function sendFrame() {
    const width = M._wg_frame_width();
    const height = M._wg_frame_height();
    const at = M._wg_frame();
    const pixels = M.HEAPU8.slice(at, at + 4 * width * height);
    frameSent = M._wg_tick_count();
    framesSent++;
    frameDirty = false;
    frameWanted = false;
    postMessage({ type: 'frame', width, height, pixels: pixels.buffer, ...state() }, [pixels.buffer]);
}

function countTicks(ticks) {
    rate.ticks += ticks;
    const now = performance.now();
    if (now - rate.since >= 1000) {
        rate.perSecond = (rate.ticks * 1000) / (now - rate.since);
        rate.ticks = 0;
        rate.since = now;
    }
}

/// One turn of the loop, then the next one: at once (through a message to itself, which lets
/// the page's messages in first), after the time until the next tick of a fixed pace, or not
/// at all while paused, until a message wakes the loop.
function turn() {
    timer = null;
    const ran = M._wg_advance(12);
    countTicks(ran);
    if (ran > 0) {
        frameDirty = true;
    }
    if (frameWanted && (frameDirty || frameSent < 0)) {
        sendFrame();
    }
    schedule();
}

function schedule() {
    if (timer !== null) {
        return;
    }
    const wait = M._wg_until_next();
    if (wait < 0) {
        return;
    }
    if (wait === 0) {
        timer = 'message';
        channel.port2.postMessage(null);
    } else {
        timer = setTimeout(turn, wait);
    }
}
channel.port1.onmessage = turn;

const handlers = {
    frame() {
        frameWanted = true;
        if (frameDirty || frameSent < 0) {
            sendFrame();
        }
    },
    press({ x, y, tool }) {
        const paused = M._wg_paused();
        if (!M._wg_press(x, y, tool, paused)) {
            return { error: 'Während der Wiedergabe wirken Klicks ins Feld erst danach.' };
        }
        return {};
    },
    pick({ x, y }) {
        const ant = M._wg_pick(x, y);
        return ant < 0 ? { ant: null } : { ant, figures: JSON.parse(call('wg_inspect', true, ant)) };
    },
    unpick({ ant, of }) {
        if (of === colony) {
            M._wg_unpick(ant);
        }
        return {};
    },
    ants({ ids }) {
        return {
            ants: ids.map((id) => {
                const figures = call('wg_inspect', true, id);
                return figures ? JSON.parse(figures) : null;
            }),
        };
    },
    apply({ edit1, edit3, edit4 }) {
        const shown = call('wg_apply', true, edit1, edit3, edit4, M._wg_paused());
        if (shown === '!') {
            return { error: 'Während der Wiedergabe wirkt „Anwenden“ erst danach.' };
        }
        return { edit1: shown };
    },
    pause() {
        M._wg_toggle_pause();
        return {};
    },
    step() {
        return M._wg_step() ? {} : { error: 'Ein Schritt geht nur angehalten.' };
    },
    view() {
        call('wg_next_view', true);
        return {};
    },
    slower() {
        M._wg_change_pace(-1);
        return {};
    },
    faster() {
        M._wg_change_pace(1);
        return {};
    },
    save() {
        return answer(call('wg_save', true));
    },
    load({ text }) {
        const result = answer(call('wg_load', true, text));
        if (result.error) {
            return result;
        }
        colony++;
        return { panel: call('wg_panel_texts', true).split('\n') };
    },
    dump() {
        return answer(call('wg_dump', true));
    },
    recordStart() {
        const start = answer(call('wg_record_start', true));
        if (start.error) {
            return start;
        }
        return { startName: start.text, startState: start.text ? call('wg_save', true) : '' };
    },
    recordStop() {
        return answer(call('wg_record_stop', true));
    },
    replay({ text }) {
        const result = answer(call('wg_replay', true, text));
        if (result.error) {
            return result;
        }
        colony++;
        return { panel: call('wg_panel_texts', true).split('\n') };
    },
    share() {
        const log = call('wg_session_log', true);
        return log ? { kind: 'session', text: log } : { kind: 'state', ...answer(call('wg_save', true)) };
    },
    stats() {
        const [header, row, samples, scenery, ...csv] = call('wg_stats', true).split('\n');
        const columns = M._wg_trail_columns();
        const rows = M._wg_trail_rows();
        const heatsAt = M._wg_trail_heats() / 8;
        const heats = M.HEAPF64.slice(heatsAt, heatsAt + columns * rows);
        const width = M._wg_frame_width();
        const height = M._wg_frame_height();
        const at = M._wg_background();
        const background = M.HEAPU8.slice(at, at + 4 * width * height);
        return {
            header: header.split(','),
            row: row.split(','),
            samples: JSON.parse(samples),
            scenery: JSON.parse(scenery),
            csv: csv.join('\n'),
            trails: { columns, rows, heats, width, height, background },
            ...state(),
        };
    },
};

function handle(data) {
    const handler = handlers[data.type];
    let reply;
    try {
        reply = handler ? handler(data) : { error: `unbekannte Nachricht ${data.type}` };
    } catch (error) {
        reply = { error: String(error) };
    }
    if (data.type !== 'frame') {
        frameDirty = true;
        postMessage({ type: 'reply', id: data.id, ...reply, ...state() });
        // While paused no turn runs: the page's wish for a frame is met here.
        if (frameWanted) {
            sendFrame();
        }
    }
    schedule();
}

onmessage = ({ data }) => (M === null ? early.push(data) : handle(data));

// The module needs WebAssembly's SIMD and its exceptions: one tiny module of each tells whether
// the browser has them, so that an older browser gets a message that says what to use.
const Features = {
    SIMD: [0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15,
        253, 98, 11],
    Ausnahmebehandlung: [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 8, 1, 6, 0, 6, 64, 25, 11, 11],
};
const missing = Object.keys(Features).filter((name) => !WebAssembly.validate(new Uint8Array(Features[name])));

if (missing.length > 0) {
    postMessage({
        type: 'failed',
        error: `Diesem Browser fehlt in WebAssembly ${missing.join(' und ')}. Wuselgarten läuft in ` +
            'Chrome und Edge ab Version 95, Firefox ab 100 und Safari ab 16.4.',
    });
} else {
    WuselgartenModule().then((module) => {
        M = module;
        const started = call('wg_start', true, 0);
        if (started) {
            postMessage({ type: 'failed', error: started.slice(1) });
            return;
        }
        postMessage({ type: 'ready', ...state() });
        early.splice(0).forEach(handle);
        schedule();
    }, (error) => postMessage({ type: 'failed', error: String(error) }));
}
