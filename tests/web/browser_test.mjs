// Plays the browser build in Debian's Chromium, headless, with touch, through its DevTools protocol:
// the main menu into the lunch level's first phase and into the studio (a piece placed, a region
// coloured) on a phone (2400x1080) and a tablet (2048x1536), each step checked by the game's log
// lines on the console; the sound switch kept over a reload; a reload offline served by the
// service worker; the scripted plays of lunch and the studio run from the query string. Writes
// screenshots and the figures (first frame, frame times, memory) to OUTDIR.
//   node browser_test.mjs URL OUTDIR      (PLAYWRIGHT_CORE: the playwright-core folder)
import fs from 'fs';
import path from 'path';

const [url, outDir] = process.argv.slice(2);
const { chromium } = await import(path.join(process.env.PLAYWRIGHT_CORE, 'index.mjs'));
fs.mkdirSync(outDir, { recursive: true });

let passed = 0, failed = 0;
const figures = {};
let current = null; // the game being played, for a screenshot of a failure
function check(ok, what) {
    if (ok) { passed++; console.log('ok   ' + what); } else {
        failed++;
        console.log('FAIL ' + what);
        if (current) current.screenshot('failed-' + failed + '.png').catch(() => {});
    }
    return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Game {
    constructor(context, page) {
        this.context = context;
        this.page = page;
        this.log = [];
        this.mark = 0;
        page.on('console', (m) => this.log.push(m.text()));
        page.on('pageerror', (e) => this.log.push('PAGE ERROR ' + e.message));
    }
    static async open(browser, width, height, query) {
        const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: false });
        const page = await context.newPage();
        const game = new Game(context, page);
        current = game;
        game.cdp = await context.newCDPSession(page);
        await game.cdp.send('Performance.enable');
        await game.go(query);
        return game;
    }
    async go(query) {
        this.log.length = 0;
        this.mark = 0;
        await this.page.goto(url + 'index.html' + (query || ''));
    }
    // Waits for a log line containing `text` after the last one matched, as the scripts' wait-log.
    async waitLog(text, seconds = 30) {
        const end = Date.now() + seconds * 1000;
        for (;;) {
            const at = this.log.findIndex((line, i) => i >= this.mark && line.includes(text));
            if (at >= 0) { this.mark = at + 1; return true; }
            if (Date.now() > end) return false;
            await sleep(50);
        }
    }
    errors() {
        return this.log.filter((l) => / E /.test(l.slice(0, 12)) || l.startsWith('PAGE ERROR'));
    }
    // Where the object at a scene path shows, in page pixels; null while it is not there.
    async locate(objectPath) {
        return this.page.evaluate((p) => {
            if (!window.Module || !Module.calledRun || !Module._fairytale_locate) return null;
            // A direct call: the frame loop is suspended between frames, so ccall would answer
            // with a promise.
            const bytes = new TextEncoder().encode(p + '\0');
            const text = Module._malloc(bytes.length), out = Module._malloc(8);
            Module.HEAPU8.set(bytes, text);
            const ok = Module._fairytale_locate(text, out);
            const x = Module.HEAPF32[out >> 2], y = Module.HEAPF32[(out >> 2) + 1];
            Module._free(text);
            Module._free(out);
            const canvas = document.getElementById('canvas');
            const ratio = canvas.width / canvas.clientWidth;
            return ok ? [x / ratio, y / ratio] : null;
        }, objectPath);
    }
    async waitFor(objectPath, seconds = 20) {
        const end = Date.now() + seconds * 1000;
        for (;;) {
            const at = await this.locate(objectPath);
            if (at) return at;
            if (Date.now() > end) return null;
            await sleep(100);
        }
    }
    async touch(type, points) {
        await this.cdp.send('Input.dispatchTouchEvent', {
            type, touchPoints: points.map(([x, y], id) => ({ x: Math.round(x), y: Math.round(y), id })),
        });
    }
    async tap(at) {
        await this.touch('touchStart', [at]);
        await sleep(80);
        await this.touch('touchEnd', []);
        await sleep(80);
    }
    async tapPath(objectPath) {
        const at = await this.waitFor(objectPath);
        if (!check(at !== null, 'on screen: ' + objectPath)) return false;
        await this.tap(at);
        return true;
    }
    async drag(from, to, ms = 700) {
        await this.touch('touchStart', [from]);
        await sleep(100);
        const steps = Math.max(4, Math.round(ms / 40));
        for (let i = 1; i <= steps; i++) {
            const t = i / steps;
            await this.touch('touchMove', [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
            await sleep(ms / steps);
        }
        await sleep(150);
        await this.touch('touchEnd', []);
        await sleep(150);
    }
    // A point given in the game's 1920x1080 screen pixels (y up) of a picture laid out by the
    // screen's height and centred, as the studio's pictures are.
    async pictureAt(x, y) {
        const size = await this.page.evaluate(() => [innerWidth, innerHeight]);
        const s = size[1] / 1080;
        return [(x - 960) * s + size[0] / 2, size[1] - y * s];
    }
    async screenshot(name) {
        await this.page.screenshot({ path: path.join(outDir, name) });
    }
    async frameTimes(ms) {
        await this.page.evaluate(() => { window.fairytaleFigures.frameMs.length = 0; });
        await sleep(ms);
        const t = await this.page.evaluate(() => window.fairytaleFigures.frameMs.slice());
        t.sort((a, b) => a - b);
        const q = (p) => t.length ? Math.round(t[Math.min(t.length - 1, Math.floor(p * t.length))] * 10) / 10 : null;
        return { frames: t.length, p50: q(0.5), p95: q(0.95) };
    }
    async memory() {
        const { metrics } = await this.cdp.send('Performance.getMetrics');
        const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
        const wasm = await this.page.evaluate(() => Module.HEAPU8.length);
        return { jsHeapMB: Math.round(m.JSHeapUsedSize / 1048576), wasmMemoryMB: Math.round(wasm / 1048576) };
    }
    async close() { await this.context.close(); }
}

async function mainMenu(game, shape) {
    check(await game.waitLog('first frame drawn', 60), shape + ': the first frame is drawn');
    check(await game.waitFor('Canvas/Content/LevelButtons/ButtonLunch', 30) !== null, shape + ': the main menu shows');
    await sleep(1500);
}

async function lunchFirstPhase(game, shape) {
    await game.tapPath('Canvas/Content/LevelButtons/ButtonLunch');
    check(await game.waitFor('Canvas/Content/BabyGirl', 60) !== null, shape + ': the babies to choose from show');
    await sleep(1500);
    await game.tapPath('Canvas/Content/BabyGirl');
    check(await game.waitFor('Canvas/Content/AspectFix/ButtonStove', 60) !== null, shape + ': the lunch kitchen shows');
    await sleep(1200);
    await game.screenshot(shape + '-lunch-kitchen.png');
    await game.tapPath('Canvas/Content/AspectFix/ButtonStove');
    check(await game.waitLog('LunchLevel Action 0 done in phase 0', 15), shape + ': the stove finishes the first phase\'s step');
    check(await game.waitFor('Canvas/PopUps/PopUpCooking', 10) !== null, shape + ': the cooking pop-up opens');
    await sleep(1500);
    await game.screenshot(shape + '-lunch-cooking.png');
}

const pieces = [
    ['PieceEntrySnowmanHat', 960, 679, 'SnowmanHat (1 of 4)'],
    ['PieceEntrySnowmanScarf', 963, 535, 'SnowmanScarf (2 of 4)'],
    ['PieceEntryCloud', 715, 801, 'Cloud (3 of 4)'],
    ['PieceEntrySun', 1268, 759, 'Sun (4 of 4)'],
];
const panel = 'Canvas/Menus/MainMenu/GamePlayPanelsHolder/';

async function openSnowman(game) {
    await game.tapPath('Canvas/Content/LevelButtons/ButtonStudio');
    await sleep(3500); // the scenes fly in
    await game.tapPath('Canvas/Menus/MainMenu/SelectScene/SceneHolder7');
    await sleep(1500);
    await game.tapPath('Canvas/Menus/MainMenu/SelectEpisode/EpisodeHolder1');
}

async function studio(game, shape) {
    await openSnowman(game);
    check(await game.waitLog('InterfaceModeSwitch Draw Puzzle', 20), shape + ': the snowman picture opens in puzzle mode');
    await sleep(4000);
    await game.screenshot(shape + '-studio-puzzle.png');
    for (const [entry, x, y, placed] of pieces) {
        const from = await game.waitFor(panel + 'ObjectsPanel/MaskHolder/ScrollHolder/' + entry, 10);
        if (!check(from !== null, shape + ': the piece ' + entry + ' is in the panel')) continue;
        await game.drag(from, await game.pictureAt(x, y));
        check(await game.waitLog('Puzzle piece placed: ' + placed, 5), shape + ': a piece placed with touch: ' + placed);
        await sleep(500);
    }
    check(await game.waitLog('Osvezene boje', 10), shape + ': the puzzle is solved and colouring begins');
    await sleep(2500);
    await game.tapPath(panel + 'ColorsPanel/MaskHolder/ScrollHolder/ColorEntry4');
    await sleep(300);
    await game.tap(await game.pictureAt(612, 452));
    check(await game.waitLog('Add step: 2 Pine', 5), shape + ': a region coloured with touch (the pine)');
    await sleep(800);
    await game.screenshot(shape + '-studio-coloured.png');
}

const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
try {
    // The phone: main menu, lunch, the studio; the sound switch over a reload; offline.
    const phone = await Game.open(browser, 2400, 1080, '?seed=1');
    await mainMenu(phone, 'phone');
    await phone.screenshot('phone-main-menu.png');
    await lunchFirstPhase(phone, 'phone');
    check(await phone.waitLog('the sound starts with the first touch', 1) || phone.log.some((l) => l.includes('the sound starts with the first touch')),
          'phone: the sound starts with the first touch');
    await phone.go('?stage=MainScene&seed=1');
    await mainMenu(phone, 'phone (again)');
    await studio(phone, 'phone');
    await phone.go('?stage=MainScene&seed=1');
    await mainMenu(phone, 'phone (sound)');
    check(await phone.locate('Canvas/UIButtonsHolder/ButtonSound/SoundOff') === null, 'phone: the sound is on at first');
    await phone.tapPath('Canvas/UIButtonsHolder/ButtonSound');
    check(await phone.waitLog('iskljui muziku', 5), 'phone: the sound switch turns the sound off');
    await sleep(500);
    const kept = await phone.page.evaluate(() => localStorage.getItem('fairytale/preferences.json'));
    check(kept !== null && JSON.parse(kept).SoundOn === 0, 'phone: the browser keeps SoundOn 0');
    await phone.page.reload();
    phone.log.length = 0; phone.mark = 0;
    await mainMenu(phone, 'phone (reloaded)');
    check(await phone.locate('Canvas/UIButtonsHolder/ButtonSound/SoundOff') !== null, 'phone: after a reload the sound is still off');
    await phone.tapPath('Canvas/UIButtonsHolder/ButtonSound');
    check(await phone.waitLog('ukljuci muziku', 5), 'phone: and the switch turns it on again');
    await sleep(500);
    // Offline: the service worker serves everything.
    await phone.page.evaluate(() => navigator.serviceWorker.ready);
    check(await phone.page.evaluate(() => !!navigator.serviceWorker.controller), 'phone: the service worker controls the page');
    await phone.context.setOffline(true);
    await phone.page.reload();
    phone.log.length = 0; phone.mark = 0;
    await mainMenu(phone, 'phone (offline)');
    await phone.screenshot('phone-offline.png');
    await phone.context.setOffline(false);
    check(phone.errors().length === 0, 'phone: no error lines' + (phone.errors().length ? ': ' + phone.errors().slice(0, 3).join(' | ') : ''));
    await phone.close();

    // The tablet.
    const tablet = await Game.open(browser, 2048, 1536, '?seed=1');
    await mainMenu(tablet, 'tablet');
    await tablet.screenshot('tablet-main-menu.png');
    await lunchFirstPhase(tablet, 'tablet');
    await tablet.go('?stage=MainScene&seed=1');
    await mainMenu(tablet, 'tablet (again)');
    await studio(tablet, 'tablet');
    check(tablet.errors().length === 0, 'tablet: no error lines' + (tablet.errors().length ? ': ' + tablet.errors().slice(0, 3).join(' | ') : ''));
    await tablet.close();

    // Figures at 1920x1080.
    const hd = await Game.open(browser, 1920, 1080, '?seed=1');
    await mainMenu(hd, '1920x1080');
    figures.firstFrameMs = Math.round(await hd.page.evaluate(() => window.fairytaleFigures.firstFrameMs));
    figures.mainMenu = await hd.frameTimes(4000);
    figures.memoryMainMenu = await hd.memory();
    await hd.tapPath('Canvas/Content/LevelButtons/ButtonLunch');
    await hd.waitFor('Canvas/Content/BabyGirl', 20);
    await sleep(800);
    await hd.tapPath('Canvas/Content/BabyGirl');
    await hd.waitFor('Canvas/Content/AspectFix/ButtonStove', 20);
    await sleep(2000);
    figures.lunchKitchen = await hd.frameTimes(4000);
    figures.memoryLunch = await hd.memory();
    await hd.go('?stage=MainScene&seed=1');
    await mainMenu(hd, '1920x1080 (studio)');
    await openSnowman(hd);
    await hd.waitLog('InterfaceModeSwitch Draw Puzzle', 20);
    await sleep(4000);
    figures.studio = await hd.frameTimes(4000);
    figures.memoryStudio = await hd.memory();
    figures.sprites = await hd.page.evaluate(() => ({ draws: window.fairytaleFigures.spriteDraws,
        ms: Math.round(window.fairytaleFigures.spriteMs) }));
    await hd.close();

    // The scripted plays, from the query string.
    for (const [name, query] of [['lunch (the girl)', '?script=lunch&var=baby=BabyGirl&seed=1'],
                                 ['studio puzzle', '?script=studio_content_puzzle&stage=MainScene&seed=1']]) {
        const play = await Game.open(browser, 1920, 1080, query);
        const started = Date.now();
        await play.page.waitForFunction(() => window.fairytaleFigures && window.fairytaleFigures.exitStatus !== null,
                                        null, { timeout: 15 * 60 * 1000, polling: 500 });
        const status = await play.page.evaluate(() => window.fairytaleFigures.exitStatus);
        figures['script ' + name + ' seconds'] = Math.round((Date.now() - started) / 1000);
        if (!check(status === 0, 'the scripted play of ' + name + ' passes in the browser'))
            console.log(play.log.filter((l) => / E |script/i.test(l)).slice(-10).join('\n'));
        await play.close();
    }
} finally {
    await browser.close();
}
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(JSON.stringify(figures));
console.log(passed + ' passed, ' + failed + ' failed');
process.exit(failed === 0 ? 0 : 1);
