/*
 * Scripts of the pages the program writes.
 *
 * sortReport(columna, tipo): sorts the data rows of the table whose header
 * cell was clicked by the cell at position `columna` (counted from 0).
 * `tipo` is "Cadena" for texts (and dates written as dd-mmm-yyyy) or
 * "numero"/"Numero" for numbers. A second click on the same column reverses
 * the order. Header rows (rows holding TH cells) stay where they are.
 */
(function () {
    'use strict';

    var MESES = {
        ene: 0, jan: 0, feb: 1, mar: 2, abr: 3, apr: 3, may: 4, jun: 5, jul: 6,
        ago: 7, aug: 7, sep: 8, set: 8, oct: 9, nov: 10, dic: 11, dec: 11
    };

    function textoCelda(fila, columna) {
        var celda = fila.cells[columna];
        return celda ? (celda.innerText || celda.textContent || '').trim() : '';
    }

    function comoNumero(texto) {
        var limpio = texto.replace(/[^0-9.\-]/g, '');
        var n = parseFloat(limpio);
        return isNaN(n) ? null : n;
    }

    function comoFecha(texto) {
        var m = /^(\d{1,2})[\-\/ ]([A-Za-zñÑ]{3})\.?[\-\/ ](\d{4})$/.exec(texto);
        if (!m) {
            return null;
        }
        var mes = MESES[m[2].toLowerCase()];
        if (mes === undefined) {
            return null;
        }
        return new Date(parseInt(m[3], 10), mes, parseInt(m[1], 10)).getTime();
    }

    function comparar(a, b, tipo) {
        if (tipo && tipo.toLowerCase() === 'numero') {
            var na = comoNumero(a), nb = comoNumero(b);
            if (na === null && nb === null) { return 0; }
            if (na === null) { return -1; }   // empty values first
            if (nb === null) { return 1; }
            return na - nb;
        }
        var fa = comoFecha(a), fb = comoFecha(b);
        if (fa !== null && fb !== null) {
            return fa - fb;
        }
        return a.localeCompare(b, 'es', { sensitivity: 'base', numeric: true });
    }

    function tablaDelEvento() {
        var ev = window.event;
        var el = ev && (ev.target || ev.srcElement);
        while (el && el.tagName !== 'TABLE') {
            el = el.parentElement;
        }
        if (el) {
            return el;
        }
        var tablas = document.querySelectorAll('table[id^="tablaDatos"]');
        return tablas.length ? tablas[0] : null;
    }

    window.sortReport = function (columna, tipo) {
        var tabla = tablaDelEvento();
        if (!tabla) {
            return;
        }
        var cuerpo = tabla.tBodies.length ? tabla.tBodies[0] : tabla;
        var filas = [];
        for (var i = 0; i < cuerpo.rows.length; i++) {
            var f = cuerpo.rows[i];
            if (!f.querySelector('th')) {
                filas.push(f);
            }
        }
        var descendente = tabla.getAttribute('data-orden-columna') === String(columna)
            && tabla.getAttribute('data-orden') !== 'desc';
        filas.sort(function (x, y) {
            var r = comparar(textoCelda(x, columna), textoCelda(y, columna), tipo);
            return descendente ? -r : r;
        });
        for (var k = 0; k < filas.length; k++) {
            cuerpo.appendChild(filas[k]);
        }
        tabla.setAttribute('data-orden-columna', String(columna));
        tabla.setAttribute('data-orden', descendente ? 'desc' : 'asc');
    };
})();
