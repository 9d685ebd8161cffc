// Draws the game's SVG sprites onto a canvas with the browser's 2D drawing, synchronously: the
// browser reads an SVG picture only asynchronously, and keeping one per element alive makes every
// frame of the page slow. The game's art is flat vector art of a small set of SVG features (paths,
// rectangles, circles, ellipses, polygons, groups, use, linear and radial gradients, clip paths,
// dashes, opacities, a few texts), and those are what is drawn here; a pattern fills with its
// first colour. Files are parsed once (DOMParser), never rendered by the browser as pictures.
var FairytaleSvgPainter = (function () {
    const SVG = 'http://www.w3.org/2000/svg';
    const XLINK = 'http://www.w3.org/1999/xlink';
    const resources = new Set(['defs', 'linearGradient', 'radialGradient', 'clipPath', 'pattern', 'symbol',
                               'marker', 'mask', 'filter', 'style', 'title', 'desc', 'metadata']);
    const inherited = ['fill', 'stroke', 'stroke-width', 'stroke-linejoin', 'stroke-linecap', 'fill-opacity',
                       'stroke-opacity', 'stroke-dasharray', 'stroke-dashoffset', 'stroke-miterlimit', 'fill-rule',
                       'font-size', 'font-family', 'font-weight', 'text-anchor'];

    function numbers(text) {
        return (text.match(/[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?/g) || []).map(Number);
    }
    function num(element, name, fallback) {
        const v = element.getAttribute(name);
        if (v === null || v === '') return fallback;
        const n = parseFloat(v);
        return Number.isFinite(n) ? n : fallback;
    }

    function parseTransform(text) {
        let m = new DOMMatrix();
        if (!text) return m;
        const re = /(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\)/g;
        let part;
        while ((part = re.exec(text)) !== null) {
            const a = numbers(part[2]);
            switch (part[1]) {
            case 'matrix': m = m.multiply(new DOMMatrix([a[0], a[1], a[2], a[3], a[4], a[5]])); break;
            case 'translate': m = m.translate(a[0] || 0, a[1] || 0); break;
            case 'scale': m = m.scale(a[0], a.length > 1 ? a[1] : a[0]); break;
            case 'rotate':
                if (a.length >= 3) m = m.translate(a[1], a[2]).rotate(a[0]).translate(-a[1], -a[2]);
                else m = m.rotate(a[0]);
                break;
            case 'skewX': m = m.skewX(a[0]); break;
            case 'skewY': m = m.skewY(a[0]); break;
            }
        }
        return m;
    }

    // The box of a path's points (end and control points): enough for gradients over its box.
    function pathBox(d) {
        const tokens = d.match(/[a-zA-Z]|[-+]?(?:\d*\.\d+|\d+\.?)(?:[eE][-+]?\d+)?/g) || [];
        const box = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
        const add = (x, y) => {
            box.x0 = Math.min(box.x0, x); box.y0 = Math.min(box.y0, y);
            box.x1 = Math.max(box.x1, x); box.y1 = Math.max(box.y1, y);
        };
        let i = 0, cmd = 'M', x = 0, y = 0, sx = 0, sy = 0;
        const next = () => Number(tokens[i++]);
        const counts = { M: 2, L: 2, T: 2, H: 1, V: 1, C: 6, S: 4, Q: 4, A: 7, Z: 0 };
        while (i < tokens.length) {
            if (/[a-zA-Z]/.test(tokens[i])) cmd = tokens[i++];
            const up = cmd.toUpperCase(), rel = cmd !== up;
            if (up === 'Z') { x = sx; y = sy; continue; }
            const n = counts[up];
            if (n === undefined || i + n > tokens.length) break;
            const v = [];
            for (let k = 0; k < n; k++) v.push(next());
            if (up === 'H') { x = rel ? x + v[0] : v[0]; add(x, y); }
            else if (up === 'V') { y = rel ? y + v[0] : v[0]; add(x, y); }
            else if (up === 'A') { x = rel ? x + v[5] : v[5]; y = rel ? y + v[6] : v[6]; add(x, y); }
            else {
                for (let k = 0; k < n; k += 2) add(rel ? x + v[k] : v[k], rel ? y + v[k + 1] : v[k + 1]);
                x = rel ? x + v[n - 2] : v[n - 2];
                y = rel ? y + v[n - 1] : v[n - 1];
            }
            if (up === 'M') { sx = x; sy = y; cmd = rel ? 'l' : 'L'; }
        }
        return Number.isFinite(box.x0) ? { x: box.x0, y: box.y0, w: box.x1 - box.x0, h: box.y1 - box.y0 } : null;
    }

    // A shape's outline as a Path2D and its box, or null for anything that is not a shape.
    function shape(e) {
        const p = new Path2D();
        switch (e.localName) {
        case 'path': {
            const d = e.getAttribute('d') || '';
            return { path: new Path2D(d), box: pathBox(d) };
        }
        case 'rect': {
            const x = num(e, 'x', 0), y = num(e, 'y', 0), w = num(e, 'width', 0), h = num(e, 'height', 0);
            let rx = num(e, 'rx', NaN), ry = num(e, 'ry', NaN);
            if (Number.isNaN(rx)) rx = Number.isNaN(ry) ? 0 : ry;
            if (Number.isNaN(ry)) ry = rx;
            rx = Math.min(rx, w / 2); ry = Math.min(ry, h / 2);
            if (rx > 0 || ry > 0) {
                p.moveTo(x + rx, y);
                p.lineTo(x + w - rx, y); p.ellipse(x + w - rx, y + ry, rx, ry, 0, -Math.PI / 2, 0);
                p.lineTo(x + w, y + h - ry); p.ellipse(x + w - rx, y + h - ry, rx, ry, 0, 0, Math.PI / 2);
                p.lineTo(x + rx, y + h); p.ellipse(x + rx, y + h - ry, rx, ry, 0, Math.PI / 2, Math.PI);
                p.lineTo(x, y + ry); p.ellipse(x + rx, y + ry, rx, ry, 0, Math.PI, Math.PI * 1.5);
                p.closePath();
            } else {
                p.rect(x, y, w, h);
            }
            return { path: p, box: { x, y, w, h } };
        }
        case 'circle': {
            const cx = num(e, 'cx', 0), cy = num(e, 'cy', 0), r = num(e, 'r', 0);
            p.arc(cx, cy, r, 0, Math.PI * 2);
            p.closePath();
            return { path: p, box: { x: cx - r, y: cy - r, w: 2 * r, h: 2 * r } };
        }
        case 'ellipse': {
            const cx = num(e, 'cx', 0), cy = num(e, 'cy', 0), rx = num(e, 'rx', 0), ry = num(e, 'ry', 0);
            p.ellipse(cx, cy, rx, ry, 0, 0, Math.PI * 2);
            p.closePath();
            return { path: p, box: { x: cx - rx, y: cy - ry, w: 2 * rx, h: 2 * ry } };
        }
        case 'line': {
            p.moveTo(num(e, 'x1', 0), num(e, 'y1', 0));
            p.lineTo(num(e, 'x2', 0), num(e, 'y2', 0));
            return { path: p, box: null };
        }
        case 'polygon':
        case 'polyline': {
            const v = numbers(e.getAttribute('points') || '');
            let box = null;
            for (let k = 0; k + 1 < v.length; k += 2) {
                if (k === 0) p.moveTo(v[0], v[1]); else p.lineTo(v[k], v[k + 1]);
            }
            if (e.localName === 'polygon') p.closePath();
            if (v.length >= 2) {
                const xs = v.filter((_, k) => k % 2 === 0), ys = v.filter((_, k) => k % 2 === 1);
                const x0 = Math.min(...xs), y0 = Math.min(...ys);
                box = { x: x0, y: y0, w: Math.max(...xs) - x0, h: Math.max(...ys) - y0 };
            }
            return { path: p, box };
        }
        }
        return null;
    }

    function fraction(v, fallback) {
        if (v === null || v === '') return fallback;
        return v.trim().endsWith('%') ? parseFloat(v) / 100 : parseFloat(v);
    }

    class Document {
        constructor(text) {
            this.doc = new DOMParser().parseFromString(text, 'image/svg+xml');
            this.root = this.doc.documentElement;
            this.ok = this.root && this.root.localName === 'svg' && !this.doc.querySelector('parsererror');
            const w = num(this.root, 'width', 0), h = num(this.root, 'height', 0);
            const vb = numbers(this.root.getAttribute('viewBox') || '');
            this.viewport = new DOMMatrix();
            if (vb.length === 4 && vb[2] > 0 && vb[3] > 0 && w > 0 && h > 0)
                this.viewport = this.viewport.scale(w / vb[2], h / vb[3]).translate(-vb[0], -vb[1]);
            this.clips = new Map();
        }
        byId(id) {
            return this.doc.getElementById(id);
        }
        ref(value) {
            const m = /url\(\s*['"]?#([^'")\s]+)['"]?\s*\)/.exec(value || '');
            return m ? this.byId(m[1]) : null;
        }
        // Draws the document, or the element `id` alone (with its ancestors' transforms and styles).
        draw(ctx, id, base) {
            let target = this.root, matrix = base.multiply(this.viewport), style = {}, alpha = 1;
            if (id) {
                target = this.byId(id);
                if (!target) return false;
                const chain = [];
                for (let n = target.parentNode; n && n !== this.doc; n = n.parentNode) chain.unshift(n);
                for (const n of chain) {
                    if (n !== this.root) matrix = matrix.multiply(parseTransform(n.getAttribute('transform')));
                    style = this.styleOf(n, style);
                    alpha *= num(n, 'opacity', 1);
                }
                this.node(ctx, target, matrix, style, alpha, 0);
            } else {
                style = this.styleOf(this.root, style);
                for (const child of this.root.children) this.node(ctx, child, matrix, style, alpha, 0);
            }
            return true;
        }
        styleOf(e, parent) {
            const s = Object.assign({}, parent);
            for (const name of inherited) {
                const v = e.getAttribute(name);
                if (v !== null && v !== 'inherit') s[name] = v;
            }
            const inline = e.getAttribute('style');
            if (inline) {
                for (const decl of inline.split(';')) {
                    const at = decl.indexOf(':');
                    if (at > 0) s[decl.slice(0, at).trim()] = decl.slice(at + 1).trim();
                }
            }
            return s;
        }
        node(ctx, e, matrix, parentStyle, parentAlpha, depth) {
            if (depth > 32 || resources.has(e.localName)) return;
            if (e.getAttribute('display') === 'none' || e.getAttribute('visibility') === 'hidden') return;
            const m = matrix.multiply(parseTransform(e.getAttribute('transform')));
            const style = this.styleOf(e, parentStyle);
            const alpha = parentAlpha * num(e, 'opacity', 1);
            const clip = this.ref(e.getAttribute('clip-path'));
            if (clip) {
                ctx.save();
                ctx.setTransform(m);
                ctx.clip(this.clipPath(clip));
            }
            if (e.localName === 'g' || e.localName === 'svg' || e.localName === 'a') {
                for (const child of e.children) this.node(ctx, child, m, style, alpha, depth + 1);
            } else if (e.localName === 'use') {
                const href = e.getAttribute('href') || e.getAttributeNS(XLINK, 'href') || '';
                const used = href.startsWith('#') ? this.byId(href.slice(1)) : null;
                if (used) {
                    const placed = m.translate(num(e, 'x', 0), num(e, 'y', 0));
                    if (used.localName === 'symbol')
                        for (const child of used.children) this.node(ctx, child, placed, style, alpha, depth + 1);
                    else
                        this.node(ctx, used, placed, style, alpha, depth + 1);
                }
            } else if (e.localName === 'text') {
                this.text(ctx, e, m, style, alpha);
            } else {
                const s = shape(e);
                if (s) this.paint(ctx, s, m, style, alpha);
            }
            if (clip) ctx.restore();
        }
        clipPath(clip) {
            let p = this.clips.get(clip);
            if (p) return p;
            p = new Path2D();
            const base = parseTransform(clip.getAttribute('transform'));
            for (const child of clip.children) {
                const s = shape(child);
                if (s) p.addPath(s.path, base.multiply(parseTransform(child.getAttribute('transform'))));
            }
            this.clips.set(clip, p);
            return p;
        }
        paintOf(ctx, value, box, fallback) {
            if (value === undefined || value === null) return fallback;
            if (value === 'none' || value === 'transparent') return null;
            if (!value.startsWith('url(')) return value === 'currentColor' ? '#000' : value;
            const server = this.ref(value);
            if (!server) return null;
            if (server.localName === 'pattern') {
                const first = server.querySelector('[fill]');
                return first ? this.paintOf(ctx, first.getAttribute('fill'), box, null) : null;
            }
            return this.gradient(ctx, server, box);
        }
        gradient(ctx, g, box) {
            // Attributes and stops may come from the gradient it refers to.
            const chain = [];
            for (let n = g; n && chain.length < 8; ) {
                chain.push(n);
                const href = n.getAttribute('href') || n.getAttributeNS(XLINK, 'href') || '';
                n = href.startsWith('#') ? this.byId(href.slice(1)) : null;
            }
            const attr = (name) => {
                for (const n of chain) if (n.hasAttribute(name)) return n.getAttribute(name);
                return null;
            };
            const stopsOwner = chain.find((n) => n.querySelector('stop')) || g;
            const user = attr('gradientUnits') === 'userSpaceOnUse';
            if (!user && (!box || box.w <= 0 || box.h <= 0)) return null;
            const unit = user ? new DOMMatrix() : new DOMMatrix([box.w, 0, 0, box.h, box.x, box.y]);
            const t = unit.multiply(parseTransform(attr('gradientTransform')));
            let grad;
            // The gradient is made in its own space and drawn through that transform (see paint).
            if (g.localName === 'radialGradient') {
                const cx = fraction(attr('cx'), 0.5), cy = fraction(attr('cy'), 0.5), r = fraction(attr('r'), 0.5);
                const fx = fraction(attr('fx'), cx), fy = fraction(attr('fy'), cy);
                grad = ctx.createRadialGradient(fx, fy, 0, cx, cy, r);
            } else {
                grad = ctx.createLinearGradient(fraction(attr('x1'), 0), fraction(attr('y1'), 0),
                                                fraction(attr('x2'), 1), fraction(attr('y2'), 0));
            }
            let first = null;
            for (const stop of stopsOwner.querySelectorAll('stop')) {
                const st = this.styleOf(stop, {});
                let color = stop.getAttribute('stop-color') || st['stop-color'] || '#000';
                const opacity = parseFloat(stop.getAttribute('stop-opacity') || st['stop-opacity'] || '1');
                const offset = Math.min(1, Math.max(0, fraction(stop.getAttribute('offset'), 0)));
                try {
                    if (opacity < 1) color = withAlpha(color, opacity);
                    grad.addColorStop(offset, color);
                    if (first === null) first = color;
                } catch (err) { /* an unreadable colour: that stop is left out */ }
            }
            return { gradient: grad, transform: t, first: first || '#000' };
        }
        paint(ctx, s, m, style, alpha) {
            const fill = this.paintOf(ctx, style.fill, s.box, '#000');
            const stroke = this.paintOf(ctx, style.stroke, s.box, null);
            const rule = style['fill-rule'] === 'evenodd' ? 'evenodd' : 'nonzero';
            if (fill) {
                ctx.globalAlpha = alpha * parseFloat(style['fill-opacity'] || '1');
                this.apply(ctx, fill, m, 'fillStyle', s.path, (p) => ctx.fill(p, rule));
            }
            if (stroke) {
                const width = parseFloat(style['stroke-width'] || '1');
                if (width > 0) {
                    ctx.globalAlpha = alpha * parseFloat(style['stroke-opacity'] || '1');
                    ctx.lineWidth = width;
                    ctx.lineJoin = style['stroke-linejoin'] || 'miter';
                    ctx.lineCap = style['stroke-linecap'] || 'butt';
                    ctx.miterLimit = parseFloat(style['stroke-miterlimit'] || '4');
                    const dash = style['stroke-dasharray'];
                    ctx.setLineDash(dash && dash !== 'none' ? numbers(dash) : []);
                    ctx.lineDashOffset = parseFloat(style['stroke-dashoffset'] || '0');
                    this.apply(ctx, stroke, m, 'strokeStyle', s.path, (p) => ctx.stroke(p));
                }
            }
            ctx.globalAlpha = 1;
        }
        // A colour is set as it is. A gradient is made in its own space (the shape's box for most):
        // a fill is drawn by moving the outline into that space; a line keeps its width in the
        // shape's space and takes the gradient's first colour.
        apply(ctx, paint, m, property, path, draw) {
            if (typeof paint === 'string' || property === 'strokeStyle') {
                ctx.setTransform(m);
                ctx[property] = typeof paint === 'string' ? paint : paint.first;
                draw(path);
                return;
            }
            const inverse = paint.transform.inverse();
            if (!Number.isFinite(inverse.a)) return;
            const moved = new Path2D();
            moved.addPath(path, inverse);
            ctx.setTransform(m.multiply(paint.transform));
            ctx[property] = paint.gradient;
            draw(moved);
        }
        text(ctx, e, m, style, alpha) {
            const fill = this.paintOf(ctx, style.fill, null, '#000');
            if (!fill || typeof fill !== 'string') return;
            ctx.setTransform(m);
            ctx.globalAlpha = alpha;
            ctx.fillStyle = fill;
            const size = parseFloat(style['font-size'] || '16');
            ctx.font = (style['font-weight'] || 'normal') + ' ' + size + 'px ' + (style['font-family'] || 'sans-serif');
            const anchor = style['text-anchor'];
            ctx.textAlign = anchor === 'middle' ? 'center' : anchor === 'end' ? 'right' : 'left';
            ctx.fillText(e.textContent.trim(), num(e, 'x', 0), num(e, 'y', 0));
            ctx.globalAlpha = 1;
        }
    }

    function withAlpha(color, opacity) {
        const probe = document.createElement('canvas').getContext('2d');
        probe.fillStyle = color;
        const c = probe.fillStyle; // "#rrggbb" or "rgba(...)"
        if (c.startsWith('#')) {
            const n = parseInt(c.slice(1), 16);
            return 'rgba(' + (n >> 16) + ',' + ((n >> 8) & 255) + ',' + (n & 255) + ',' + opacity + ')';
        }
        return c;
    }

    return { Document };
})();
