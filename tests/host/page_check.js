// Put at the top of a page's head: once the page has loaded and every picture and player has
// loaded (or failed), appends <pre id="verdict"> with one line per element, "ok"/"bad", its
// tag, its src and what it measured, then one line per error event, then "end".
(() => {
  const problems = [];
  window.addEventListener('error', e => {
    const t = e.target;
    problems.push('error ' + (t && t.getAttribute ? t.tagName + ' ' + t.getAttribute('src')
                                                    : e.message));
  }, true);
  window.addEventListener('load', () => {
    const lines = [];
    const waits = [...document.querySelectorAll('img, audio, video, source')].map(
      el => new Promise(resolve => {
        const src = el.getAttribute('src');
        const picture = el.tagName === 'IMG';
        const report = () => {
          const ok = picture ? el.naturalWidth > 0 : el.readyState >= 1 && !el.error;
          lines.push((ok ? 'ok ' : 'bad ') + el.tagName.toLowerCase() + ' ' + src + ' ' +
                     (picture ? el.naturalWidth + 'x' + el.naturalHeight : el.duration));
          resolve();
        };
        const settled = picture ? el.complete : el.readyState >= 1 || el.error;
        if (settled) {
          report();
        } else {
          el.addEventListener(picture ? 'load' : 'loadedmetadata', report);
          el.addEventListener('error', report);
        }
      }));
    Promise.all(waits).then(() => {
      const pre = document.createElement('pre');
      pre.id = 'verdict';
      pre.textContent = lines.concat(problems).join('\n') + '\nend\n';
      document.body.appendChild(pre);
    });
  });
})();
