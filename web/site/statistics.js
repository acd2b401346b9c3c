// The statistics dialog as the window's statistics window shows it: the figures of the stats
// row by groups, the four charts of the series (uPlot), and the trail map over the dimmed
// field.

const $ = (id) => document.getElementById(id);

// The figures by groups, each a column of the stats row (and the rate, which is none).
const Groups = [
    ['Zeit', [['tick', 'Takt'], ['ticks_per_second', 'Takte je Sekunde']]],
    ['Ameisen', [['ants', 'Ameisen'], ['outward', 'auf dem Hinweg'], ['homeward', 'auf dem Heimweg'],
        ['walking', 'laufend'], ['resting', 'ruhend'], ['loading', 'beim Aufladen'], ['carrying', 'mit Krümel'],
        ['informed', 'auf dem Hinweg, von Futter gehört'], ['fresh_news', 'davon vor weniger als 500 Takten']]],
    ['Feld', [['food_left', 'Futter übrig'], ['food_sources', 'Futterquellen'], ['nests', 'Eingänge'],
        ['obstacles', 'Hindernisse']]],
    ['Seit dem Start', [['bites', 'Bissen'], ['deliveries', 'Lieferungen'], ['exchanges', 'Austausche'],
        ['contacts', 'Kontakte'], ['obstacle_turns', 'Wenden an Hindernissen'], ['edge_turns', 'Wenden am Rand'],
        ['random_stops', 'Pausen aus Zufall'], ['foods_used_up', 'Quellen aufgebraucht'],
        ['source_bites', 'Bissen je Quelle (Nr.:Anzahl)'], ['nest_deliveries', 'Lieferungen je Eingang']]],
];
const Lists = new Set(['source_bites', 'nest_deliveries']);

function buildFigures() {
    const root = $('StatsFigures');
    for (const [title, figures] of Groups) {
        const box = document.createElement('fieldset');
        box.innerHTML = `<legend>${title}</legend>`;
        const table = document.createElement('table');
        for (const [column, name] of figures) {
            const row = table.insertRow();
            const label = row.insertCell();
            label.textContent = name;
            const value = Lists.has(column) ? table.insertRow().insertCell() : row.insertCell();
            value.id = column;
            value.className = Lists.has(column) ? 'list' : 'value';
            value.colSpan = Lists.has(column) ? 2 : 1;
            value.textContent = '–';
        }
        box.append(table);
        root.append(box);
    }
}

/// The values are the stats row's texts, as the window shows them: only the food left takes
/// the German decimal comma, and the lists a blank after each ';'.
function showFigures({ header, row, ticksPerSecond }) {
    header.forEach((column, i) => {
        const cell = $(column);
        if (!cell) {
            return;
        }
        let text = row[i] ?? '';
        if (column === 'food_left') {
            text = text.replace('.', ',');
        } else if (Lists.has(column)) {
            text = text === '' ? '–' : text.replaceAll(';', '; ');
        }
        cell.textContent = text;
    });
    $('ticks_per_second').textContent = Math.round(ticksPerSecond).toLocaleString('de-DE');
}

// ---- Charts ----

const Charts = [
    { title: 'Bissen und Lieferungen je 100 Takte', unit: 'je 100 Takte',
        series: [['Bissen', 'rgb(200,120,20)', 1], ['Lieferungen', 'rgb(40,90,200)', 2]] },
    { title: 'Futter übrig (Radien der Quellen zusammen)', unit: 'Pixel', series: [['Futter', 'rgb(90,150,40)', 3]] },
    { title: 'Ameisen mit Krümel', unit: 'Ameisen', series: [['Krümel', 'rgb(170,60,30)', 4]] },
    { title: 'Ameisen auf dem Hinweg, die von Futter gehört haben', unit: 'Ameisen',
        series: [['gehört', 'rgb(200,150,0)', 5], ['vor weniger als 500 Takten', 'rgb(220,60,120)', 6]] },
];
const plots = [];
const german = (plot, values) => values.map((value) => value.toLocaleString('de-DE'));

function buildCharts() {
    const root = $('StatsCharts');
    for (const chart of Charts) {
        const box = document.createElement('div');
        box.className = 'chart';
        root.append(box);
        plots.push(new uPlot({
            title: chart.title,
            width: 450,
            height: 170,
            scales: { x: { time: false } },
            axes: [{ label: 'Takt', values: german }, { label: chart.unit, size: 60, values: german }],
            series: [{ label: 'Takt' }, ...chart.series.map(([label, stroke]) => ({ label, stroke, width: 2 }))],
        }, [[], ...chart.series.map(() => [])], box));
    }
}

function showCharts(samples) {
    const ticks = samples.map((s) => s[0]);
    Charts.forEach((chart, i) => {
        plots[i].setData([ticks, ...chart.series.map(([, , column]) => samples.map((s) => s[column]))]);
    });
}

// ---- The trail map ----

/// How much of the background stays under no heat.
const Dimmed = 0.38;
const RampStops = [[0.0, 110, 20, 10], [0.3, 200, 60, 0], [0.55, 245, 130, 0], [0.8, 255, 200, 30],
    [1.0, 255, 255, 170]];

/// The colour of a heat level from 0 (least, but some) to 1 (most).
function rampColour(level) {
    let upper = 1;
    while (upper + 1 < RampStops.length && RampStops[upper][0] < level) {
        upper++;
    }
    const a = RampStops[upper - 1];
    const b = RampStops[upper];
    const t = Math.min(Math.max((level - a[0]) / (b[0] - a[0]), 0), 1);
    return [1, 2, 3].map((k) => Math.round(a[k] + (b[k] - a[k]) * t));
}

/// For each level 1 to 255 its colour and how much of 256 it covers the dimmed background.
const Ramp = Array.from({ length: 256 }, (_, level) => ({
    colour: rampColour(level / 255),
    cover: Math.round(256 * Math.min(1, 1.8 * Math.pow(level / 255, 1.1))),
}));

/// The heats as levels 1 to 255 (0 for none) against the hottest cell, on the window's power
/// scale.
function levels(heats) {
    const hottest = heats.reduce((a, b) => Math.max(a, b), 0);
    return heats.map((heat) => {
        if (heat === 0) {
            return 0;
        }
        const level = 1 + Math.floor(254 * Math.pow(heat / hottest, 0.45));
        return Math.min(level, 255);
    });
}

function showTrails({ trails, scenery }) {
    const canvas = $('TrailMapView');
    const { width, height, columns, rows } = trails;
    canvas.width = width;
    canvas.height = height;
    const pixels = new Uint8ClampedArray(trails.background);
    for (let i = 0; i < pixels.length; i += 4) {
        for (let k = 0; k < 3; k++) {
            pixels[i + k] = Math.floor(pixels[i + k] * Dimmed);
        }
    }
    const heat = levels(Array.from(trails.heats));
    const side = width / columns;
    for (let row = 0; row < rows; row++) {
        for (let column = 0; column < columns; column++) {
            const level = heat[row * columns + column];
            if (level === 0) {
                continue;
            }
            const { colour, cover } = Ramp[level];
            for (let y = row * side; y < Math.min((row + 1) * side, height); y++) {
                for (let x = column * side; x < Math.min((column + 1) * side, width); x++) {
                    const at = 4 * (y * width + x);
                    for (let k = 0; k < 3; k++) {
                        pixels[at + k] += ((colour[k] - pixels[at + k]) * cover) >> 8;
                    }
                }
            }
        }
    }
    const context = canvas.getContext('2d');
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    for (const [kind, x, y, radius] of scenery) {
        context.beginPath();
        if (kind === 'f') {
            context.arc(x, y, Math.max(radius, 4), 0, 2 * Math.PI);
            context.fillStyle = 'rgba(255,255,255,0.35)';
            context.strokeStyle = 'white';
            context.lineWidth = 2;
        } else {
            context.arc(x, y, 7, 0, 2 * Math.PI);
            context.fillStyle = 'rgb(20,20,20)';
            context.strokeStyle = 'rgb(200,200,200)';
            context.lineWidth = 2.5;
        }
        context.fill();
        context.stroke();
    }
}

function drawLegend() {
    const canvas = $('trailRamp');
    const context = canvas.getContext('2d');
    const grey = Math.floor(128 * Dimmed);
    for (let x = 0; x < canvas.width; x++) {
        const level = Math.max(1, Math.round((x / (canvas.width - 1)) * 255));
        const { colour, cover } = Ramp[level];
        const mixed = colour.map((c) => grey + (((c - grey) * cover) >> 8));
        context.fillStyle = `rgb(${mixed.join(',')})`;
        context.fillRect(x, 0, 1, canvas.height);
    }
}

let built = false;

export function showStatistics(stats) {
    if (!built) {
        buildFigures();
        buildCharts();
        drawLegend();
        built = true;
    }
    showFigures(stats);
    showCharts(stats.samples);
    showTrails(stats);
}
