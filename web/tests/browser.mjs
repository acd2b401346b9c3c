// Headless Chromium for the browser tests, through puppeteer-core: Debian's chromium (or the one
// CHROMIUM names), with a fresh profile and no network of its own, and the page served from
// the built site on a free port of 127.0.0.1.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

function chromiumPath() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch {
            // not on PATH
        }
    }
    throw new Error('no Chromium found: install Debian\'s chromium or set CHROMIUM');
}

/// The browser and the served site; close() ends both.
export async function openBrowser(site) {
    const profile = mkdtempSync(join(tmpdir(), 'wusel-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`];
    // Chromium's sandbox does not start as root; the project's users are not root.
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');
    }
    const { server, url } = await serve(site, 0);
    const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, headless: true });
    return {
        browser,
        url,
        async close() {
            await browser.close();
            server.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}
