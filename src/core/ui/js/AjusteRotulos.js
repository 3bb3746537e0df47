// Captions placed at fixed spots in a box of fixed size were laid out for a
// narrower font than the ones a Linux desktop has. A caption that does not
// fit its box keeps one line and takes a smaller font, down to seven tenths
// of its own; one that still does not fit widens its box to its text, so a
// caption is never cut nor spills onto the next line's rules.
(function () {
  'use strict';
  function sobra(el) {
    return el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1;
  }
  function ajustar(el) {
    if (!el.textContent.trim() || window.getComputedStyle(el).position !== 'absolute' || !sobra(el))
      return;
    el.style.whiteSpace = 'nowrap';
    var tam = parseFloat(window.getComputedStyle(el).fontSize);
    var minimo = tam * 0.7;
    while (sobra(el) && tam - 0.25 >= minimo) {
      tam -= 0.25;
      el.style.fontSize = tam + 'px';
    }
    if (sobra(el)) {
      el.style.width = 'auto';
      el.style.minWidth = el.clientWidth + 'px';
      el.style.overflow = 'visible';
    }
  }
  function todos() {
    var rotulos = document.querySelectorAll('.LabelStyle');
    for (var i = 0; i < rotulos.length; ++i)
      ajustar(rotulos[i]);
  }
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', todos);
  else
    todos();
})();
