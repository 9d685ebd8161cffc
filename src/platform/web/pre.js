// The page's side of the browser build, run before the game starts: the command line from the
// query string, the preferences kept in the browser's storage, the one pointer, the back key,
// page visibility, the sound that may only start after a touch, the pacing of frames, and the
// drawing of SVG sprites by the browser's renderer (see WebHost.cpp and SvgRasterizerWeb.cpp).

// ?stage=NAME&seed=N&ads=PROFILE&script=NAME&var=NAME=VALUE: the same options as the command
// line's. A script is one of the scripted plays packaged with the game, named without folder or
// extension; a value of any other form is refused and said so on the console.
Module.arguments = (function () {
    const args = ['--verbose', '--prefs', '/prefs/preferences.json'];
    const query = new URLSearchParams(location.search);
    const forms = {
        stage: [/^[A-Za-z0-9_]+$/, (v) => ['--stage', v]],
        seed: [/^[0-9]{1,10}$/, (v) => ['--seed', v]],
        ads: [/^[a-z]+$/, (v) => ['--ads', v]],
        script: [/^[A-Za-z0-9_-]+$/, (v) => ['--script', '/scripts/' + v + '.txt']],
        var: [/^[A-Za-z0-9_]+=[A-Za-z0-9_.-]*$/, (v) => ['--var', v]],
        'studio-mode': [/^[0-9]$/, (v) => ['--studio-mode', v]],
    };
    query.forEach((value, name) => {
        const form = forms[name];
        if (!form || !form[0].test(value)) {
            console.warn('fairytale: the query parameter "' + name + '" is not one the game takes in that form; ignored');
            return;
        }
        args.push.apply(args, form[1](value));
    });
    return args;
})();
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.log(text);

// The preferences store lives in the game's file system as a file, written whole and renamed over
// the old one; the browser's storage keeps a copy of the whole file, replaced in one step, so a
// page closed during a save keeps the old store or the new one.
Module.fairytaleStore = {
    key: 'fairytale/preferences.json',
    file: '/prefs/preferences.json',
    last: null,
    restore() {
        FS.mkdirTree('/prefs');
        let text = null;
        try {
            text = localStorage.getItem(this.key);
        } catch (e) {
            console.warn('fairytale: the browser keeps no storage for this page (' + e + '); preferences last until it closes');
        }
        if (text !== null) FS.writeFile(this.file, text);
        this.last = text;
    },
    keep() {
        let text;
        try {
            text = FS.readFile(this.file, { encoding: 'utf8' });
        } catch (e) {
            return; // nothing saved yet
        }
        if (text === this.last) return;
        try {
            localStorage.setItem(this.key, text);
            this.last = text;
        } catch (e) {
            console.warn('fairytale: the preferences could not be kept in the browser (' + e + ')');
        }
    },
};
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
    Module.fairytaleStore.restore();
    Module.fairytaleInput.attach(Module.canvas);
});

// Pointer, back key and visibility, queued for the next frame as [kind, x, y] (kinds in WebHost).
Module.fairytaleInput = {
    queue: [],
    pointer: null, // the id of the pointer that is the game's, while it is down
    canvas: null,
    push(kind, x, y) {
        this.queue.push(kind, x, y);
    },
    at(e) {
        const rect = this.canvas.getBoundingClientRect();
        return [(e.clientX - rect.left) * (this.canvas.width / rect.width),
                (e.clientY - rect.top) * (this.canvas.height / rect.height)];
    },
    attach(canvas) {
        this.canvas = canvas;
        canvas.addEventListener('pointerdown', (e) => {
            e.preventDefault();
            canvas.focus();
            // One pointer: the mouse's left button, or the finger that touched first; any other
            // finger is ignored until it is lifted.
            if (this.pointer !== null || (e.pointerType === 'mouse' && e.button !== 0) || !e.isPrimary) return;
            this.pointer = e.pointerId;
            try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
            this.push(1, ...this.at(e));
        });
        canvas.addEventListener('pointermove', (e) => {
            if (e.pointerId === this.pointer || (this.pointer === null && e.pointerType === 'mouse'))
                this.push(0, ...this.at(e));
        });
        const end = (e) => {
            if (e.pointerId !== this.pointer) return;
            this.pointer = null;
            this.push(2, ...this.at(e));
        };
        canvas.addEventListener('pointerup', end);
        canvas.addEventListener('pointercancel', end);
        canvas.addEventListener('contextmenu', (e) => e.preventDefault());
        // The browser's back is the game's back key: the page keeps one entry of its own in the
        // history, taken again after each back.
        history.pushState({ fairytale: true }, '');
        window.addEventListener('popstate', () => {
            this.push(3, 0, 0);
            this.push(4, 0, 0);
            history.pushState({ fairytale: true }, '');
        });
        document.addEventListener('visibilitychange', () => {
            this.push(document.hidden ? 5 : 6, 0, 0);
            Module.fairytaleFrames.wakeUp();
        });
    },
    take(out, capacity) {
        const n = Math.min(this.queue.length / 3, capacity);
        if (n === 0) return 0;
        HEAPF32.set(this.queue.splice(0, n * 3), out >> 2);
        return n;
    },
    canvasWidth() { return Math.max(1, Math.round(this.canvas.clientWidth)); },
    canvasHeight() { return Math.max(1, Math.round(this.canvas.clientHeight)); },
};

// Browsers start sound only after the page is touched: every audio context made is resumed at the
// first touch, click or key. (SDL hands its context to autoResumeAudioContext, which this
// emscripten does not define itself.)
var fairytaleAudioContexts = [];
function autoResumeAudioContext(context) {
    if (context && fairytaleAudioContexts.indexOf(context) < 0) fairytaleAudioContexts.push(context);
}
(function () {
    const Original = window.AudioContext || window.webkitAudioContext;
    if (!Original) return;
    const Recorded = function (...args) {
        const context = new Original(...args);
        autoResumeAudioContext(context);
        return context;
    };
    Recorded.prototype = Original.prototype;
    window.AudioContext = Recorded;
    if (window.webkitAudioContext) window.webkitAudioContext = Recorded;
    let started = false;
    const start = () => {
        for (const c of fairytaleAudioContexts) if (c.state !== 'running') c.resume();
        if (!started && fairytaleAudioContexts.length > 0) {
            started = true;
            console.log('fairytale: the sound starts with the first touch');
        }
    };
    for (const kind of ['pointerdown', 'touchend', 'keydown'])
        window.addEventListener(kind, start, { capture: true });
})();

// Frames: one per display frame while a child plays; a scripted play runs frames back to back and
// lets the browser in about every 16 ms. The first frame's time since navigation and each frame's
// length are kept for the tests (window.fairytaleFigures).
Module.fairytaleFrames = {
    lastYield: 0,
    lastFrame: 0,
    wake: null,
    wait(scripted) {
        const now = performance.now();
        const figures = window.fairytaleFigures;
        if (figures.firstFrameMs === null) {
            figures.firstFrameMs = now;
            console.log('fairytale: first frame drawn ' + Math.round(now) + ' ms after navigation');
        } else {
            figures.frameMs.push(now - this.lastFrame);
            if (figures.frameMs.length > 4000) figures.frameMs.splice(0, 2000);
        }
        this.lastFrame = now;
        this.lastYield = now;
        return new Promise((resolve) => {
            let done = false;
            const finish = () => {
                if (done) return;
                done = true;
                this.wake = null;
                resolve();
            };
            this.wake = finish;
            if (scripted) setTimeout(finish, 0);
            else requestAnimationFrame(finish);
            // A hidden page gets no display frames: the game still runs now and then, to hear
            // that it is paused and to come back.
            if (document.hidden) setTimeout(finish, 100);
        });
    },
    due(scripted) {
        return !scripted || performance.now() - this.lastYield >= 16;
    },
    wakeUp() {
        if (this.wake) setTimeout(this.wake, 0);
    },
    exited(status) {
        window.fairytaleFigures.exitStatus = status;
        console.log('fairytale: the game ended with status ' + status);
    },
};
window.fairytaleFigures = { firstFrameMs: null, frameMs: [], exitStatus: null, spriteDraws: 0, spriteMs: 0, spritePixels: 0 };

// SVG sprites drawn by the browser's 2D drawing (svg.js): every file of the game is parsed once
// before the game starts; drawing one, or one element of it, at any size is then immediate.
Module.fairytaleSvg = {
    files: new Map(), // key (path in the assets) -> FairytaleSvgPainter.Document
    pages: new Map(), // the game's open files -> key
    next: 1,
    canvas: null,
    context: null,
    preload() {
        const started = performance.now();
        const table = JSON.parse(FS.readFile('/web/svg-bounds.json', { encoding: 'utf8' }));
        for (const key of Object.keys(table)) {
            if (!table[key].elements) continue;
            try {
                const doc = new FairytaleSvgPainter.Document(FS.readFile('/share/fairytale/' + key, { encoding: 'utf8' }));
                if (doc.ok) this.files.set(key, doc);
                else console.log('fairytale: the browser could not read the SVG file ' + key);
            } catch (e) {
                console.log('fairytale: the SVG file ' + key + ' could not be read (' + e + ')');
            }
        }
        console.log('fairytale: ' + this.files.size + ' sprite files read in ' +
                    Math.round(performance.now() - started) + ' ms');
    },
    open(key) {
        const page = this.next++;
        this.pages.set(page, key);
        return page;
    },
    close(page) {
        this.pages.delete(page);
    },
    draw(page, id, x, y, w, h, width, height, out) {
        const started = performance.now();
        const drawn = this.drawNow(page, id, x, y, w, h, width, height, out);
        const figures = window.fairytaleFigures;
        figures.spriteDraws += 1;
        figures.spriteMs += performance.now() - started;
        figures.spritePixels += width * height;
        return drawn;
    },
    drawNow(page, id, x, y, w, h, width, height, out) {
        const doc = this.files.get(this.pages.get(page));
        if (!doc) return 0;
        if (!this.canvas) {
            this.canvas = document.createElement('canvas');
            this.context = this.canvas.getContext('2d', { willReadFrequently: true });
        }
        const ctx = this.context;
        if (this.canvas.width !== width || this.canvas.height !== height) {
            this.canvas.width = width;
            this.canvas.height = height;
        } else {
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.clearRect(0, 0, width, height);
        }
        // The box (x, y, w, h) of the document stretched over the whole canvas.
        const base = new DOMMatrix([width / w, 0, 0, height / h, -x * width / w, -y * height / h]);
        ctx.save();
        let drawn = false;
        try {
            drawn = doc.draw(ctx, id, base);
        } finally {
            ctx.restore();
        }
        if (!drawn) return 0;
        HEAPU8.set(ctx.getImageData(0, 0, width, height).data, out);
        return 1;
    },
};

// The game starts once every sprite file is read.
Module.noInitialRun = true;
Module.onRuntimeInitialized = () => {
    Module.fairytaleSvg.preload();
    Module.callMain(Module.arguments);
};
