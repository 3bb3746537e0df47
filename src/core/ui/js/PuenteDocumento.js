// Bridge between a shown page and the program. Runs in its own script world
// (the page's scripts neither see nor disturb it), after qwebchannel.js.
// Elements travel to the program as numbered handles that belong to this
// document only: a handle of an earlier page finds nothing here.
(function () {
    'use strict';
    if (window.__vesk) {
        return;
    }
    var refs = [null];
    var mapa = new Map();
    var token = String(Date.now()) + '-' + String(Math.random()).slice(2);

    // The source element's tag travels with its event: the program reads it
    // without asking the page again.
    function etiqueta(el) {
        return el && el.nodeType === 1 ? el.tagName.toUpperCase() : '';
    }

    function ref(el) {
        if (!el || el.nodeType !== 1) {
            return 0;
        }
        var h = mapa.get(el);
        if (h) {
            return h;
        }
        h = refs.length;
        refs.push(el);
        mapa.set(el, h);
        return h;
    }
    function el(t, h) {
        return t === token ? (refs[h] || null) : null;
    }
    function todos() {
        return document.getElementsByTagName('*');
    }
    function nombreDe(e) {
        var n = e.getAttribute('name');
        return n === null ? '' : n;
    }
    function texto(v) {
        return (v === undefined || v === null) ? '' : String(v);
    }

    var api = {
        token: function () { return token; },
        url: function () { return document.URL; },
        byId: function (id) {
            var e = document.getElementById(id);
            if (!e) {
                var l = document.getElementsByName(id);
                e = l.length ? l[0] : null;
            }
            return ref(e);
        },
        allLength: function () { return todos().length; },
        allIndex: function (i) { return ref(todos()[i] || null); },
        allNamed: function (n) {
            var t = todos();
            for (var i = 0; i < t.length; i++) {
                if (t[i].id === n || nombreDe(t[i]) === n) {
                    return ref(t[i]);
                }
            }
            return 0;
        },
        body: function () { return ref(document.body); },
        alive: function (t, h) { var e = el(t, h); return !!(e && e.isConnected); },
        get: function (t, h, p, a) {
            var e = el(t, h);
            if (!e) {
                return null;
            }
            switch (p) {
            case 'tagName': return e.tagName.toUpperCase();
            case 'id': return texto(e.id);
            case 'attr': return e.getAttribute(a);
            case 'value': return texto(e.value);
            case 'innerText': return texto(e.innerText);
            case 'innerHTML': return texto(e.innerHTML);
            case 'parent': return ref(e.parentElement);
            case 'children':
                return Array.prototype.map.call(e.children, ref);
            }
            return null;
        },
        set: function (t, h, p, v, a) {
            var e = el(t, h);
            if (!e) {
                return false;
            }
            switch (p) {
            case 'attr': e.setAttribute(a, v); break;
            case 'value': e.value = v; break;
            case 'innerText': e.innerText = v; break;
            case 'innerHTML': e.innerHTML = v; break;
            default: return false;
            }
            return true;
        },
        seguirEnlace: function (t, h) {
            var e = el(t, h);
            var a = e && e.closest ? e.closest('a[href]') : null;
            if (!a) {
                return false;
            }
            window.location.href = a.href;
            return true;
        },
        // Set by the program: cancel the default action of clicks.
        cancelarClics: false
    };
    window.__vesk = api;

    new QWebChannel(qt.webChannelTransport, function (canal) {
        var puente = canal.objects.vesk;
        document.addEventListener('click', function (ev) {
            if (api.cancelarClics) {
                ev.preventDefault();
            }
            // Told once the click has been handled by the page itself.
            var h = ref(ev.target);
            var t = etiqueta(ev.target);
            setTimeout(function () { puente.onclick(token, h, t); }, 0);
        }, false);
        document.addEventListener('keyup', function (ev) {
            puente.onkeyup(token, ref(ev.target), ev.keyCode || 0, etiqueta(ev.target));
        }, false);
        document.addEventListener('datasetchanged', function (ev) {
            puente.ondataset(token, 'datasetchanged', ref(ev.target), etiqueta(ev.target));
        }, false);
        document.addEventListener('datasetcomplete', function (ev) {
            puente.ondataset(token, 'datasetcomplete', ref(ev.target), etiqueta(ev.target));
        }, false);
        puente.listo(token, document.URL);
    });
})();
