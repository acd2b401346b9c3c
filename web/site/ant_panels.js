// The inspector's panels, one for each picked ant, as the window's ant windows: "Ameise N" with
// the ant's figures (app/ant_figures), refreshed four times a second. When the ant is gone (the
// colony shrank, or another colony took its place) the panel says so and keeps its last figures.
// On a wide screen the panels float, beside the page where there is room, else in the screen's
// bottom-right corner, where the panel of the window shows only its task's text; they can be
// dragged by their title. On a narrow screen they line up below the page.

const RefreshMilliseconds = 250;
const Cascade = 28;

const $ = (id) => document.getElementById(id);

/// The open panels, in the order they were opened: { id, colony, element, status, values, gone },
/// Colony the worker's count of colonies when the ant was picked.
const panels = [];
let request = null;
let timer = null;
let asking = false;

/// Starts the panels with the page's way of asking the worker.
export function startAntPanels(ask) {
    request = ask;
}

/// The identities of the ants whose panels follow them.
export function followedAnts() {
    return panels.filter((panel) => !panel.gone).map((panel) => panel.id);
}

/// Shows the panel of the ant just picked at Tick in the Colony with its Figures: the open one to
/// the front, or a new one. It takes the keys (Esc closes it) without scrolling the field away.
export function showAnt(id, colony, tick, figures) {
    const open = panels.find((panel) => panel.id === id && panel.colony === colony && !panel.gone);
    if (open) {
        toFront(open);
        open.element.focus({ preventScroll: true });
        return;
    }
    const old = panels.findIndex((panel) => panel.id === id);
    if (old >= 0) {
        panels[old].element.remove();
        panels.splice(old, 1);
    }
    const panel = makePanel(id, colony, tick);
    showFigures(panel, figures);
    place(panel);
    panels.push(panel);
    panel.element.focus({ preventScroll: true });
    if (timer === null) {
        timer = setInterval(refresh, RefreshMilliseconds);
    }
}

function makePanel(id, colony, tick) {
    const element = document.createElement('section');
    element.className = 'antPanel';
    element.id = `AntPanel${id}`;
    element.tabIndex = -1;
    element.setAttribute('role', 'dialog');
    element.setAttribute('aria-labelledby', `AntTitle${id}`);
    const title = document.createElement('h2');
    title.id = `AntTitle${id}`;
    title.textContent = `Ameise ${id}`;
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'antClose';
    close.title = 'Schließen (Esc)';
    close.setAttribute('aria-label', 'Schließen');
    close.textContent = '×';
    const header = document.createElement('header');
    header.append(title, close);
    const status = document.createElement('p');
    status.className = 'antStatus';
    status.textContent = `beobachtet seit Takt ${tick.toLocaleString('de-DE')}`;
    const table = document.createElement('table');
    element.append(header, status, table);
    $('antPanels').append(element);

    const panel = { id, colony, element, title, status, table, values: [], gone: false };
    close.addEventListener('click', () => closePanel(panel));
    element.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.stopPropagation();
            closePanel(panel);
        }
    });
    element.addEventListener('pointerdown', () => toFront(panel));
    dragByTitle(panel, header);
    return panel;
}

/// A new panel beside the page where there is room, each one below and right of the one before;
/// else in the screen's bottom-right corner, each one above and left of the one before, growing
/// upwards when its text grows.
function place(panel) {
    const form = $('Form1').getBoundingClientRect();
    const width = panel.element.offsetWidth;
    const shift = (panels.length % 8) * Cascade;
    const style = panel.element.style;
    if (form.right + 8 + shift + width <= window.innerWidth) {
        style.left = `${form.right + 8 + shift}px`;
        style.top = `${8 + shift}px`;
    } else {
        style.left = `${Math.max(0, window.innerWidth - width - 8 - shift)}px`;
        style.bottom = `${8 + shift}px`;
    }
    toFront(panel);
}

let front = 10;

function toFront(panel) {
    panel.element.style.zIndex = String(++front);
}

function dragByTitle(panel, header) {
    header.addEventListener('pointerdown', (event) => {
        if (event.target instanceof HTMLButtonElement || getComputedStyle(panel.element).position !== 'fixed') {
            return;
        }
        event.preventDefault();
        const box = panel.element.getBoundingClientRect();
        const dx = event.clientX - box.left;
        const dy = event.clientY - box.top;
        header.setPointerCapture(event.pointerId);
        const move = (moved) => {
            const left = Math.min(Math.max(moved.clientX - dx, 0), window.innerWidth - 40);
            const top = Math.min(Math.max(moved.clientY - dy, 0), window.innerHeight - 24);
            panel.element.style.left = `${left}px`;
            panel.element.style.top = `${top}px`;
            panel.element.style.bottom = 'auto';
        };
        const stop = () => {
            header.removeEventListener('pointermove', move);
            header.removeEventListener('pointerup', stop);
            header.removeEventListener('pointercancel', stop);
        };
        header.addEventListener('pointermove', move);
        header.addEventListener('pointerup', stop);
        header.addEventListener('pointercancel', stop);
    });
}

function closePanel(panel) {
    const at = panels.indexOf(panel);
    if (at < 0) {
        return;
    }
    panels.splice(at, 1);
    panel.element.remove();
    if (!panel.gone) {
        request('unpick', { ant: panel.id, of: panel.colony }).catch(() => {});
    }
    if (panels.every((other) => other.gone)) {
        clearInterval(timer);
        timer = null;
    }
}

/// Asks the worker for the figures of every followed ant and shows them, unless it is still
/// answering the last question. An ant of a colony that another has replaced since is gone too.
async function refresh() {
    const followed = panels.filter((panel) => !panel.gone);
    if (asking || followed.length === 0) {
        return;
    }
    asking = true;
    try {
        const reply = await request('ants', { ids: followed.map((panel) => panel.id) });
        followed.forEach((panel, i) => {
            if (panel.gone || !panels.includes(panel)) {
                return;
            }
            const figures = reply.ants[i];
            if (panel.colony !== reply.colony) {
                showGone(panel, 'Diese Ameise gibt es nicht mehr: eine andere Kolonie ist an die Stelle ihrer getreten. Zu sehen sind ihre letzten Werte.');
            } else if (figures === null) {
                showGone(panel, `Diese Ameise gibt es nicht mehr: die Kolonie ist kleiner geworden (bei Takt ${reply.tick.toLocaleString('de-DE')}). Zu sehen sind ihre letzten Werte.`);
            } else {
                showFigures(panel, figures);
            }
        });
    } catch {
        // The worker refused (it is starting anew); the next turn asks again.
    } finally {
        asking = false;
    }
}

function showFigures(panel, { lines, row }) {
    if (panel.values.length === 0) {
        for (const [name] of lines) {
            const line = panel.table.insertRow();
            const label = document.createElement('th');
            label.scope = 'row';
            label.textContent = `${name}:`;
            line.append(label);
            const value = line.insertCell();
            value.className = 'antFigure';
            panel.values.push(value);
        }
    }
    lines.forEach(([, value], i) => {
        panel.values[i].textContent = value;
    });
    panel.element.dataset.row = row;
}

function showGone(panel, reason) {
    panel.gone = true;
    panel.status.textContent = reason;
    panel.status.classList.add('gone');
    panel.title.textContent = `Ameise ${panel.id} (entfernt)`;
    panel.element.classList.add('gone');
}
