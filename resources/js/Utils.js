/*
 * Scripts of the pages the program writes.
 *
 * sortReport(columna, tipo): sorts the data rows of a listing by the cell at
 * position `columna` (counted from 0). A listing printed in pages is several
 * tables named tablaDatos1, tablaDatos2, ...: their rows are sorted together
 * and dealt back in order, each table keeping its number of rows. A page
 * without such tables sorts the table whose head was clicked. `tipo` is
 * "numero" (any letter case) for numbers, read whole ("1,500" is fifteen
 * hundred), or "Cadena" for texts in Spanish order (accents aside, "ñ" after
 * "n") and dates. A second click on the same column reverses the order.
 * Empty cells, "-" and "&nbsp;" stay last either way. Head rows (rows of TH
 * cells) stay where they are. On a grouped page each table carries its
 * group in data-grupo: the tables of one group are sorted together and the
 * rows never leave their group.
 */
(function () {
    'use strict';

    var MESES = {
        ene: 0, jan: 0, feb: 1, mar: 2, abr: 3, apr: 3, may: 4, jun: 5, jul: 6,
        ago: 7, aug: 7, sep: 8, set: 8, oct: 9, nov: 10, dic: 11, dec: 11
    };
    var ACENTOS = { 'á': 'a', 'à': 'a', 'ä': 'a', 'â': 'a', 'é': 'e', 'è': 'e', 'ë': 'e', 'ê': 'e',
                    'í': 'i', 'ì': 'i', 'ï': 'i', 'î': 'i', 'ó': 'o', 'ò': 'o', 'ö': 'o', 'ô': 'o',
                    'ú': 'u', 'ù': 'u', 'ü': 'u', 'û': 'u', 'ç': 'c' };

    function textoCelda(fila, columna) {
        var celda = fila.cells[columna];
        if (!celda) {
            return '';
        }
        // innerText turns &nbsp; into U+00A0, which trim() removes.
        return (celda.innerText || celda.textContent || '').trim();
    }

    function vacio(texto) {
        return texto === '' || texto === '-';
    }

    function comoNumero(texto) {
        var m = /^[+\-]?(\d{1,3}(,\d{3})+|\d+)?(\.\d+)?/.exec(texto.replace(/\s+/g, ''));
        if (!m || m[0] === '' || m[0] === '+' || m[0] === '-') {
            return null;
        }
        return parseFloat(m[0].replace(/,/g, ''));
    }

    function comoFecha(texto) {
        var m = /^(\d{1,2})[\-\/ ]([A-Za-zñÑ]{3,4})\.?[\-\/ ](\d{4})$/.exec(texto);
        if (m) {
            var mes = MESES[m[2].substring(0, 3).toLowerCase()];
            return mes === undefined ? null : new Date(+m[3], mes, +m[1]).getTime();
        }
        m = /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/.exec(texto);
        if (m) {
            return new Date(+m[3], +m[2] - 1, +m[1]).getTime();
        }
        m = /^(\d{4})-(\d{2})-(\d{2})/.exec(texto);
        return m ? new Date(+m[1], +m[2] - 1, +m[3]).getTime() : null;
    }

    // A text's Spanish sort key: letters without accents, "ñ" between "n"
    // and "o", no letter case.
    function clave(texto) {
        var t = texto.toLowerCase(), r = '';
        for (var i = 0; i < t.length; i++) {
            var c = t.charAt(i);
            r += c === 'ñ' ? 'n\uffff' : (ACENTOS[c] || c);
        }
        return r;
    }

    function valor(texto, tipo) {
        if (vacio(texto)) {
            return null;
        }
        if (tipo && tipo.toLowerCase() === 'numero') {
            return comoNumero(texto);
        }
        var f = comoFecha(texto);
        return f !== null ? { fecha: f, texto: clave(texto) } : { texto: clave(texto) };
    }

    function comparar(a, b) {
        if (typeof a === 'number') {
            return a - b;
        }
        if (a.fecha !== undefined && b.fecha !== undefined) {
            return a.fecha - b.fecha;
        }
        return a.texto < b.texto ? -1 : (a.texto > b.texto ? 1 : 0);
    }

    function tablaDelEvento() {
        var ev = window.event;
        var el = ev && (ev.target || ev.srcElement);
        while (el && el.tagName !== 'TABLE') {
            el = el.parentElement;
        }
        return el;
    }

    function tablasDelListado() {
        var tablas = Array.prototype.slice.call(document.querySelectorAll('table[id^="tablaDatos"]'));
        tablas = tablas.filter(function (t) { return /^tablaDatos\d+$/.test(t.id); });
        tablas.sort(function (x, y) { return parseInt(x.id.substring(10), 10) - parseInt(y.id.substring(10), 10); });
        if (!tablas.length) {
            var propia = tablaDelEvento();
            if (propia) {
                tablas.push(propia);
            }
        }
        return tablas;
    }

    function cuerpo(tabla) {
        return tabla.tBodies.length ? tabla.tBodies[tabla.tBodies.length - 1] : tabla;
    }

    function filasDeDatos(tabla) {
        var r = [];
        for (var i = 0; i < tabla.rows.length; i++) {
            var f = tabla.rows[i];
            if (!f.querySelector('th') && f.parentNode.tagName !== 'THEAD') {
                r.push(f);
            }
        }
        return r;
    }

    window.sortReport = function (columna, tipo) {
        var todas = tablasDelListado();
        if (!todas.length) {
            return;
        }
        var raiz = document.body || document.documentElement;
        var descendente = raiz.getAttribute('data-orden-columna') === String(columna)
            && raiz.getAttribute('data-orden') !== 'desc';
        // Tables without a group form one set, as an ungrouped page.
        var conjuntos = [], porGrupo = {};
        todas.forEach(function (t) {
            var g = t.getAttribute('data-grupo');
            var clave = g === null ? '' : 'g' + g;
            if (!porGrupo.hasOwnProperty(clave)) {
                porGrupo[clave] = [];
                conjuntos.push(porGrupo[clave]);
            }
            porGrupo[clave].push(t);
        });
        conjuntos.forEach(function (tablas) {
            ordenar(tablas, columna, tipo, descendente);
        });
        raiz.setAttribute('data-orden-columna', String(columna));
        raiz.setAttribute('data-orden', descendente ? 'desc' : 'asc');
    };

    function ordenar(tablas, columna, tipo, descendente) {
        var cuentas = [], filas = [];
        tablas.forEach(function (t) {
            var propias = filasDeDatos(t);
            cuentas.push(propias.length);
            filas = filas.concat(propias);
        });
        var claves = filas.map(function (f, i) {
            return { fila: f, valor: valor(textoCelda(f, columna), tipo), orden: i };
        });
        claves.sort(function (x, y) {
            if (x.valor === null || y.valor === null) {
                // Values to sort first, then the empty ones in their order.
                return x.valor === null ? (y.valor === null ? x.orden - y.orden : 1) : -1;
            }
            var r = comparar(x.valor, y.valor);
            return r !== 0 ? (descendente ? -r : r) : x.orden - y.orden;
        });
        var k = 0;
        tablas.forEach(function (t, n) {
            var destino = cuerpo(t);
            for (var j = 0; j < cuentas[n]; j++) {
                destino.appendChild(claves[k++].fila);
            }
        });
    }
})();
