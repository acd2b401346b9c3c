// The page: the window's layout and behaviour over the colony in a worker (worker.js). The
// canvas shows the newest frame on every animation frame; presses, "Anwenden", the bar's
// buttons and the keys go to the worker, which applies them between two ticks. While watching
// ("Beobachten"), a press picks an ant instead, whose figures a panel shows (ant_panels.js).

import { followedAnts, showAnt, startAntPanels } from './ant_panels.js';
import { showStatistics } from './statistics.js';

const $ = (id) => document.getElementById(id);
const field = $('field');
const context = field.getContext('2d', { alpha: false });
const worker = new Worker('worker.js');

// ---- Talking to the worker ----

let nextId = 1;
const pending = new Map();
let latest = null; // the newest frame not yet drawn
let frameAsked = false;
let state = { tick: 0, paused: false, pace: 0, recording: false, replaying: false, ticksPerSecond: 0, view: 'Natur' };
let watching = false;
let ready;
const started = new Promise((resolve, reject) => (ready = { resolve, reject }));

/// Sends a request; its reply, or an Error with the worker's German message.
function request(type, data = {}) {
    return new Promise((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        worker.postMessage({ ...data, type, id });
    });
}

worker.onmessage = ({ data }) => {
    if (data.type === 'frame') {
        latest = data;
        frameAsked = false;
        takeState(data);
    } else if (data.type === 'reply') {
        takeState(data);
        const waiting = pending.get(data.id);
        pending.delete(data.id);
        if (data.error) {
            waiting?.reject(new Error(data.error));
        } else {
            waiting?.resolve(data);
        }
    } else if (data.type === 'ready') {
        takeState(data);
        ready.resolve();
    } else if (data.type === 'failed') {
        showMessage(`Die Kolonie konnte nicht starten: ${data.error}`);
        ready.reject(new Error(data.error));
    }
};
worker.onerror = (event) => showMessage(`Die Kolonie ist ausgefallen: ${event.message}`);

// ---- Drawing: the newest frame on every animation frame ----

const cadence = { last: 0, intervals: [], drawn: 0, firstFrameAt: 0, shownTick: -1, shownFrame: 0 };

function animate(now) {
    if (cadence.last > 0) {
        cadence.intervals.push(now - cadence.last);
        if (cadence.intervals.length > 600) {
            cadence.intervals.shift();
        }
    }
    cadence.last = now;
    if (latest !== null) {
        const image = new ImageData(new Uint8ClampedArray(latest.pixels), latest.width, latest.height);
        context.putImageData(image, 0, 0);
        cadence.shownTick = latest.tick;
        cadence.shownFrame = latest.frames;
        latest = null;
        cadence.drawn++;
        if (cadence.firstFrameAt === 0) {
            cadence.firstFrameAt = performance.now();
        }
        showStatus();
    }
    if (!frameAsked) {
        frameAsked = true;
        worker.postMessage({ type: 'frame' });
    }
    requestAnimationFrame(animate);
}

function takeState(data) {
    state = {
        tick: data.tick,
        paused: data.paused,
        pace: data.pace,
        recording: data.recording,
        replaying: data.replaying,
        ticksPerSecond: data.ticksPerSecond,
        view: data.view,
    };
    $('pause').textContent = state.paused ? 'Weiter' : 'Pause';
    $('pause').setAttribute('aria-pressed', String(state.paused));
    $('record').textContent = state.recording ? 'Aufnahme beenden' : 'Aufnehmen';
    $('record').setAttribute('aria-pressed', String(state.recording));
    $('step').disabled = !state.paused;
    showStatus();
}

/// "Takt 1200 · so schnell wie möglich (2500 Takte/s)", with the pause, the recording and the
/// replay, as the window's title shows them.
function showStatus() {
    const parts = [`Takt ${state.tick.toLocaleString('de-DE')}`];
    if (state.view !== 'Natur') {
        parts.push(state.view);
    }
    if (watching) {
        parts.push('Beobachten');
    }
    if (state.paused) {
        parts.push('Pause');
    } else if (state.pace > 0) {
        parts.push(`${state.pace} Takte/s`);
    } else {
        parts.push(`so schnell wie möglich (${Math.round(state.ticksPerSecond).toLocaleString('de-DE')} Takte/s)`);
    }
    if (state.recording) {
        parts.push('Aufnahme');
    }
    if (state.replaying) {
        parts.push('Wiedergabe');
    }
    $('status').textContent = parts.join(' · ');
    // The window's title: "Wuselgarten – Wissen, Beobachten, Pause".
    const shown = parts.slice(1).filter((p) => !p.startsWith('so schnell'));
    document.title = shown.length > 0 ? `Wuselgarten – ${shown.join(', ')}` : 'Wuselgarten';
}

function showMessage(text, extra) {
    const box = $('message');
    box.replaceChildren(text);
    if (extra) {
        box.append(' ', extra);
    }
    box.hidden = false;
    clearTimeout(showMessage.timer);
    if (!extra) {
        showMessage.timer = setTimeout(() => (box.hidden = true), 8000);
    }
}

/// Runs the action; a refusal becomes the message.
async function guarded(action) {
    try {
        await action();
    } catch (error) {
        showMessage(error.message);
    }
}

// ---- The field and the panel ----

/// The field pixel under a pointer: the canvas may be scaled, so its box is mapped back to the
/// 640 x 479 pixels, and the offset taken down to a whole pixel.
function fieldPoint(event) {
    const box = field.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) * field.width) / box.width);
    const y = Math.floor(((event.clientY - box.top) * field.height) / box.height);
    return { x: Math.min(Math.max(x, 0), field.width - 1), y: Math.min(Math.max(y, 0), field.height - 1) };
}

function tool() {
    const checked = document.querySelector('input[name="RG1"]:checked');
    return checked ? Number(checked.value) : -1;
}

field.addEventListener('pointerdown', (event) => {
    if (event.button !== 0) {
        return;
    }
    event.preventDefault();
    const { x, y } = fieldPoint(event);
    guarded(() => (watching ? pick(x, y) : request('press', { x, y, tool: tool() })));
});

/// "Beobachten" on or off: while on, a press on the field picks an ant instead of applying the
/// tool.
function toggleWatch() {
    watching = !watching;
    field.classList.toggle('watching', watching);
    $('watch').setAttribute('aria-pressed', String(watching));
    showStatus();
}

/// Picks the ant nearest to the field point, which changes nothing and is not recorded, and
/// shows its panel.
async function pick(x, y) {
    const reply = await request('pick', { x, y });
    if (reply.ant !== null) {
        showAnt(reply.ant, reply.colony, reply.tick, reply.figures);
    }
}

function apply() {
    return guarded(async () => {
        const reply = await request('apply', {
            edit1: $('Edit1').value,
            edit3: $('Edit3').value,
            edit4: $('Edit4').value,
        });
        $('Edit1').value = reply.edit1;
    });
}

$('D1').addEventListener('click', apply);
for (const id of ['Edit1', 'Edit3', 'Edit4']) {
    $(id).addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
            event.preventDefault();
            apply();
        }
    });
}

function showPanel(panel) {
    [$('Edit1').value, $('Edit3').value, $('Edit4').value] = panel;
}

// ---- Files ----

function download(name, data, type) {
    const url = URL.createObjectURL(data instanceof Blob ? data : new Blob([data], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
}

/// The text of a file the user picks with the hidden input Id, or none when they cancel.
function pickFile(id) {
    const input = $(id);
    return new Promise((resolve) => {
        input.value = '';
        input.onchange = () => resolve(input.files[0] ?? null);
        input.oncancel = () => resolve(null);
        input.click();
    });
}

async function save() {
    const reply = await request('save');
    download('wuselgarten.wusel', reply.text, 'text/plain');
    showMessage(`Zustand bei Takt ${reply.tick.toLocaleString('de-DE')} gespeichert.`);
}

async function loadText(text, name) {
    const reply = await request('load', { text });
    showPanel(reply.panel);
    showMessage(`„${name}“ geladen: Takt ${reply.tick.toLocaleString('de-DE')}.`);
}

async function load() {
    const file = await pickFile('loadFile');
    if (file) {
        try {
            await loadText(await file.text(), file.name);
        } catch (error) {
            throw new Error(`„${file.name}“ ist kein gespeicherter Zustand, den Wuselgarten lädt: ${error.message}`);
        }
    }
}

let recordingStart = null;

async function record() {
    if (!state.recording) {
        recordingStart = await request('recordStart');
        showMessage('Die Aufnahme läuft; noch einmal „Aufnahme beenden“ speichert sie.');
        return;
    }
    const reply = await request('recordStop');
    download('wuselgarten-aufnahme.txt', reply.text, 'text/plain');
    if (recordingStart?.startName) {
        download(recordingStart.startName, recordingStart.startState, 'text/plain');
        showMessage(`Aufnahme gespeichert, mit ihrem Anfangszustand „${recordingStart.startName}“ im selben Ordner.`);
    } else {
        showMessage('Aufnahme gespeichert: wuselgarten-headless spielt sie genau so nach.');
    }
    recordingStart = null;
}

async function replayText(text) {
    const reply = await request('replay', { text });
    showPanel(reply.panel);
}

async function replay() {
    const file = await pickFile('replayFile');
    if (file) {
        await replayText(await file.text());
        showMessage(`„${file.name}“ wird von einer neuen Kolonie an abgespielt.`);
    }
}

function snapshot() {
    field.toBlob((blob) => download(`wuselgarten-takt-${state.tick}.png`, blob));
}

// ---- A film: what the canvas shows, through the browser's MediaRecorder as WebM ----

let film = null;

function toggleFilm() {
    if (film !== null) {
        film.stop();
        return;
    }
    if (typeof MediaRecorder === 'undefined' || !field.captureStream) {
        throw new Error('Dieser Browser dreht keine Filme.');
    }
    const chunks = [];
    const recorder = new MediaRecorder(field.captureStream(30), { mimeType: 'video/webm' });
    recorder.ondataavailable = (event) => chunks.push(event.data);
    recorder.onstop = () => {
        const made = new Blob(chunks, { type: 'video/webm' });
        film = null;
        $('film').textContent = 'Film';
        $('film').setAttribute('aria-pressed', 'false');
        if (made.size === 0) {
            showMessage('Der Film ist leer: er lief zu kurz, um ein Bild aufzunehmen.');
            return;
        }
        download(`wuselgarten-film-takt-${state.tick}.webm`, made);
        showMessage('Film gespeichert (WebM).');
    };
    recorder.start(1000);
    film = recorder;
    $('film').textContent = 'Film beenden';
    $('film').setAttribute('aria-pressed', 'true');
}

// ---- Links: the session or the state compressed into the address ----

/// Links longer than this carry the saved state instead of the session.
const LongestSessionLink = 32000;

async function compressed(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

async function decompressed(code) {
    const binary = atob(code.replaceAll('-', '+').replaceAll('_', '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Response(stream).text();
}

async function share() {
    const reply = await request('share');
    let kind = reply.kind === 'session' ? 's' : 'z';
    let code = await compressed(reply.text);
    if (kind === 's' && code.length > LongestSessionLink) {
        kind = 'z';
        code = await compressed((await request('save')).text);
    }
    const link = `${location.origin}${location.pathname}#${kind}=${code}`;
    const input = document.createElement('input');
    input.id = 'shareLink';
    input.readOnly = true;
    input.value = link;
    input.size = 40;
    let copied = false;
    try {
        await navigator.clipboard.writeText(link);
        copied = true;
    } catch {
        // No clipboard for the page: the link stays in the field to copy by hand.
    }
    const what = kind === 's' ? 'die Sitzung' : 'den Zustand';
    showMessage(copied ? `Link kopiert; er zeigt ${what}:` : `Der Link zeigt ${what}; bitte kopieren:`, input);
    input.select();
}

/// Opens a link's colony: "#s=" replays a session from a new colony, "#z=" loads a state.
async function openLink() {
    const match = /^#([sz])=([A-Za-z0-9_-]+)$/.exec(location.hash);
    if (!match) {
        return;
    }
    try {
        const text = await decompressed(match[2]);
        if (match[1] === 's') {
            await replayText(text);
            showMessage('Die Sitzung aus dem Link wird abgespielt.');
        } else {
            await loadText(text, 'Link');
        }
    } catch (error) {
        showMessage(`Der Link zeigt keine Kolonie, die sich öffnen lässt: ${error.message}`);
    }
}

// ---- The keys and the help ----

// The page's keys in the order the help lists them, as the window's key table; F5, Ctrl+R and
// Ctrl+P stay the browser's.
const Keys = [
    { keys: ['F1'], shown: 'F1', button: 'help', meaning: 'diese Hilfe zeigen', action: () => openHelp() },
    { keys: ['F2'], shown: 'F2', button: 'stats', meaning: 'die Statistik zeigen und wieder schließen (dort auch mit Esc): Zahlen, Verläufe und die Spurenkarte', action: () => toggleStats() },
    { keys: ['F3'], shown: 'F3', button: 'view', meaning: 'die Ansicht wechseln: Natur (das Feld), Wissen (jede Ameise in der Farbe ihres frischesten Wissens über das, was sie sucht: rot von Futter, blau von einem Eingang, grau nichts gehört) und Gespräche (die Austausche von Wissen der letzten 100 Takte, die mit einem Halt in einer anderen Farbe); die Statuszeile nennt die Ansicht', action: () => request('view') },
    { keys: ['F4'], shown: 'F4', button: 'watch', meaning: 'Beobachten ein und aus: ein Klick (oder ein Tippen) ins Feld wählt dann die nächste Ameise (bis 12 Pixel entfernt) und zeigt ihre Werte viermal je Sekunde in einem eigenen Feld „Ameise N“, statt das Werkzeug anzuwenden; der Klick ändert nichts und wird nicht aufgenommen; im Feld hat sie in jeder Ansicht einen Ring und ihre Spur; die Statuszeile sagt „Beobachten“', action: toggleWatch },
    { keys: [' '], shown: 'Leertaste', button: 'pause', meaning: 'anhalten und weiterlaufen lassen (wenn kein Eingabefeld den Fokus hat); angehalten zeigen Klicks ins Feld und „Anwenden“ ihre Wirkung sofort', action: () => request('pause') },
    { keys: ['F6'], shown: 'F6', button: 'step', meaning: 'angehalten: einen Takt weiter', action: () => request('step') },
    { keys: ['F7'], shown: 'F7', button: 'slower', meaning: 'langsamer: 480, 240, 120, 60, 30, 15 Takte/s', action: () => request('slower') },
    { keys: ['F8'], shown: 'F8', button: 'faster', meaning: 'schneller, bis so schnell wie möglich, wie zu Beginn', action: () => request('faster') },
    { keys: ['Ctrl+s'], shown: 'Strg+S', button: 'save', meaning: 'den Zustand der Kolonie als Datei herunterladen (.wusel; das Fenster und wuselgarten-headless laden sie)', action: save },
    { keys: ['Ctrl+o'], shown: 'Strg+O', button: 'load', meaning: 'einen gespeicherten Zustand laden (auch einen des Fensters): die Kolonie macht dort weiter, die Felder der Einstellungen zeigen seine Texte', action: load },
    { keys: ['Alt+r'], shown: 'Alt+R', button: 'record', meaning: 'die Sitzung als Szenario aufnehmen, das wuselgarten-headless genau so nachspielt; noch einmal: die Aufnahme beenden und herunterladen', action: record },
    { keys: ['Alt+p'], shown: 'Alt+P', button: 'replay', meaning: 'ein Szenario von einer neuen Kolonie an abspielen; Klicks ins Feld und „Anwenden“ wirken erst danach', action: replay },
    { keys: ['Alt+b'], shown: 'Alt+B', button: 'snapshot', meaning: 'ein Bild des Felds als PNG herunterladen', action: snapshot },
    { keys: ['F9'], shown: 'F9', button: 'film', meaning: 'einen Film des Felds drehen, wie es die Seite zeigt; noch einmal: als WebM herunterladen', action: toggleFilm },
    { keys: ['Alt+l'], shown: 'Alt+L', button: 'share', meaning: 'einen Link kopieren, der die Sitzung (oder, wenn sie zu lang ist, den Zustand) zeigt; kein Server nötig', action: share },
];

function keyName(event) {
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    return (event.ctrlKey || event.metaKey ? 'Ctrl+' : '') + (event.altKey ? 'Alt+' : '') + key;
}

document.addEventListener('keydown', (event) => {
    const name = keyName(event);
    const typing = event.target instanceof HTMLInputElement && event.target.type !== 'radio';
    for (const entry of Keys) {
        if (!entry.keys.includes(name) || (name === ' ' && typing)) {
            continue;
        }
        if (name === ' ' && document.querySelector('dialog[open]')) {
            return;
        }
        event.preventDefault();
        guarded(entry.action);
        return;
    }
});

for (const entry of Keys) {
    $(entry.button).addEventListener('click', () => guarded(entry.action));
}

function openHelp() {
    const body = $('helpKeys').tBodies[0];
    if (body.rows.length === 0) {
        for (const entry of Keys) {
            const row = body.insertRow();
            row.insertCell().textContent = entry.shown;
            row.insertCell().textContent = $(entry.button).textContent;
            row.insertCell().textContent = entry.meaning;
        }
        const enter = body.insertRow();
        enter.insertCell().textContent = 'Eingabetaste';
        enter.insertCell().textContent = '';
        enter.insertCell().textContent = 'in einem Feld der Einstellungen: wie „Anwenden“';
    }
    if (!$('helpDialog').open) {
        $('helpDialog').showModal();
    }
}

// ---- The statistics ----

let statsTimer = null;

async function refreshStats() {
    try {
        showStatistics(await request('stats'));
    } catch (error) {
        showMessage(error.message);
    }
}

function toggleStats() {
    const dialog = $('statsDialog');
    if (dialog.open) {
        dialog.close();
        return;
    }
    dialog.showModal();
    refreshStats();
    statsTimer = setInterval(refreshStats, 1000);
}

$('statsDialog').addEventListener('close', () => clearInterval(statsTimer));
$('SaveCsv').addEventListener('click', () =>
    guarded(async () => download('wuselgarten-statistik.csv', (await request('stats')).csv, 'text/csv')));
$('SaveTrailMap').addEventListener('click', () =>
    $('TrailMapView').toBlob((blob) => download('wuselgarten-spuren.png', blob)));

// ---- Start ----

// What the browser tests read and drive; the page itself needs none of it.
window.wuselgarten = {
    request,
    started,
    cadence,
    state: () => state,
    fieldPoint,
    followedAnts,
};

startAntPanels(request);
requestAnimationFrame(animate);
started.then(openLink, () => {});
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
