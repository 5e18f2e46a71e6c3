// Starts the system's headless Chromium or Firefox ESR (never a downloaded
// one) with a new, empty profile that is deleted again on close.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const CANDIDATES = ['/usr/bin/chromium-headless-shell', '/usr/bin/chromium'];
// The whole browser, headless: what the shell leaves out (whether the page
// could be installed as an app) only it can say.
const FULL = '/usr/bin/chromium';

export function chromiumPath({ full = false } = {}) {
  const found = full ? [FULL].find((p) => fs.existsSync(p)) : [process.env.CHROMIUM, ...CANDIDATES].find((p) => p && fs.existsSync(p));
  if (!found) throw new Error(`No Chromium: scripts/install-deps.sh tools installs ${full ? 'chromium' : 'chromium-headless-shell'}`);
  return found;
}

// Running as root needs --no-sandbox. The rest keep Chromium from reaching
// out to its vendor's services, which the machine's network refuses.
const ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-default-apps',
  '--metrics-recording-only',
];

// full: the whole browser rather than the headless shell.
export async function launch({ args = [], full = false } = {}) {
  const exe = chromiumPath({ full });
  return withProfile('chromium', (profile) => puppeteer.launch({
    executablePath: exe,
    // The headless shell only knows the old headless mode.
    headless: exe.includes('headless') ? 'shell' : true,
    userDataDir: profile,
    args: [...ARGS, ...args],
    defaultViewport: null,
    protocolTimeout: 300_000,
  }));
}

export const FIREFOX = '/usr/bin/firefox-esr';

// Firefox over WebDriver BiDi, as puppeteer drives it. Its touch actions
// reach the page as touch events.
export function launchFirefox() {
  if (!fs.existsSync(FIREFOX)) throw new Error('No Firefox: scripts/install-deps.sh tools installs firefox-esr');
  return withProfile('firefox', (profile) => puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: FIREFOX,
    headless: true,
    userDataDir: profile,
    defaultViewport: null,
    protocolTimeout: 300_000,
  }));
}

async function withProfile(name, start) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `vessurin-${name}-`));
  let browser;
  try {
    browser = await start(profile);
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
