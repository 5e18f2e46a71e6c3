// The page's downloads (load.js, written into index.html before art.js, so
// that it runs as soon as the page has arrived): the program and the 1x art,
// counted into the progress bar that index.html shows before anything else
// has arrived; a download that fails names its file and waits for the
// player's "Erneut versuchen". Every address carries this build's id
// (vsSite.build, written into index.html by the build), so that no cache,
// the browser's or the service worker's, hands one build's page another
// build's program or art.
var vsLoad = (function () {
  var site = window.vsSite;
  var load = {};
  var received = {};  // name: bytes received so far, for the counted files
  var total = 0;      // the counted files' bytes (as the server unpacks them)
  var failed = [];    // { name, retry } waiting for the player
  var done = false;

  var shown = document.getElementById('loading');
  var bar = document.getElementById('loading-bar');
  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');
  var retry = document.getElementById('loading-retry');

  function tagged(name) {
    return name + '?b=' + site.build;
  }

  // Everything the first frame needs: the program and every 1x picture.
  site.first.forEach(function (name) { total += site.sizes[name] || 0; });

  function progress(name, bytes) {
    received[name] = bytes;
    showProgress();
  }

  function showProgress() {
    if (done) return;
    var got = 0;
    for (var n in received) got += received[n];
    var percent = total ? Math.min(100, Math.floor(100 * got / total)) : 0;
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    if (!failed.length) text.textContent = 'Wird geladen … ' + percent + ' %';
  }

  function showFailure() {
    var names = failed.map(function (f) { return f.name; });
    text.textContent = (names.length > 1 ? 'Die Dateien ' : 'Die Datei ') + names.join(', ') +
        (names.length > 1 ? ' konnten' : ' konnte') + ' nicht geladen werden.';
    shown.classList.add('failed');
    retry.hidden = false;
    retry.focus();
  }

  retry.addEventListener('click', function () {
    var again = failed;
    failed = [];
    retry.hidden = true;
    shown.classList.remove('failed');
    again.forEach(function (f) { f.retry(); });
    showProgress();
  });

  // The body as it arrives, each piece counted into the bar.
  function counting(name, response) {
    var reader = response.body.getReader();
    var bytes = 0;
    return new ReadableStream({
      pull: function (into) {
        return reader.read().then(function (piece) {
          if (piece.done) return into.close();
          bytes += piece.value.length;
          progress(name, bytes);
          into.enqueue(piece.value);
        });
      },
      cancel: function (why) { return reader.cancel(why); },
    });
  }

  // A Response whose body counts into the bar; `use` reads it (into a blob,
  // or the compiler), and a failure of either, the request or the body cut
  // off, is this file's failure: the player is told and may try again.
  // Resolves with what `use` made, however many tries that takes.
  load.fetch = function (name, use, options) {
    var counted = site.first.indexOf(name) >= 0;
    var quiet = options && options.quiet;
    return new Promise(function (resolve, reject) {
      function attempt() {
        if (counted) progress(name, 0);
        fetch(tagged(name)).then(function (response) {
          if (!response.ok || !response.body) throw new Error(name + ': ' + response.status);
          if (!counted) return use(response);
          // The body arrives unpacked, whatever the server sent: only the
          // type goes with it (the compiler wants it).
          var type = { 'Content-Type': response.headers.get('Content-Type') || '' };
          return use(new Response(counting(name, response), { headers: type }));
        }).then(resolve, function (why) {
          if (quiet) return reject(why);
          failed.push({ name: name, retry: attempt });
          showFailure();
        });
      }
      attempt();
    });
  };

  // The program: its script once it has arrived whole, its WebAssembly
  // compiled while it streams in. Emscripten asks for the instance through
  // Module.instantiateWasm.
  var compiled = load.fetch('vessurin.wasm', function (response) {
    return WebAssembly.compileStreaming(response);
  });
  window.Module = {
    instantiateWasm: function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receive(instance, module);
        });
      }).catch(function (why) { vsPage.stop('error', 'Das Programm lässt sich nicht starten: ' + why); });
      return {};
    },
  };
  // Run when it has arrived; the pictures' script it calls on (art.js) runs
  // right after this one, in the same script of the page.
  load.fetch('vessurin.js', function (response) { return response.blob(); }).then(function (blob) {
    var script = document.createElement('script');
    script.src = URL.createObjectURL(blob);
    document.body.appendChild(script);
  });

  // The first frame is on the canvas: the bar gives way to it.
  load.finish = function () {
    if (done) return;
    done = true;
    shown.hidden = true;
  };

  return load;
})();
