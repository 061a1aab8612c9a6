// Start-up of the web build's module, before main(): the saved games and the audio unlock.
// - The data folder (/trufflebash) is IndexedDB through the module's file system; it is read back
//   before main() runs, and Module.tbFlushStores() writes it out after each store write (never two
//   flushes at once: one asked for meanwhile runs after the current one).
// Browsers keep audio suspended until the page is touched: SDL's audio resumes its audio context at the
// first click, touch or key (emscripten's autoResumeAudioContext), and the music starts where it stood.
(function() {
  var dataDir = '/trufflebash';
  var flushing = false;
  var again = false;
  Module['tbFlushStores'] = function() {
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function(err) {
      flushing = false;
      if (err) console.error('runtime: saving the stores to IndexedDB failed: ' + err);
      if (Module['onStoresFlushed']) Module['onStoresFlushed'](!err);
      if (again) { again = false; Module['tbFlushStores'](); }
    });
  };
  Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
    try { FS.mkdir(dataDir); } catch (e) {}
    try {
      FS.mount(IDBFS, {}, dataDir);
    } catch (e) {
      console.error('runtime: IndexedDB is not available; the saved games last only this page: ' + e);
      return;
    }
    addRunDependency('tb-stores');
    FS.syncfs(true, function(err) {
      if (err) console.error('runtime: reading the saved games from IndexedDB failed: ' + err);
      removeRunDependency('tb-stores');
    });
  }]);

})();
