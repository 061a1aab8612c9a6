// Start-up of the web build's module, before main(): the saved games and the audio unlock.
// - The data folder (/trufflebash) is IndexedDB through the module's file system; it is read back
//   before main() runs, and Module.tbFlushStores() writes it out after each store write (never two
//   flushes at once: one asked for meanwhile runs after the current one).
// Browsers keep audio suspended until the page is touched: SDL's audio resumes its audio context at the
// first click, touch or key (emscripten's autoResumeAudioContext), and the music starts where it stood.
// The program's error picture, shown when the GPU display layer fails, is an element of the page laid over
// the whole window: tbShowAssetError(path, picture, button) puts the package picture at `path` there with
// a page button over its drawn button, and tbAssetErrorButton(name, onClick) wires that button.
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


  globalThis['tbShowAssetError'] = function(path, picture, button) {
    var old = document.getElementById('asset-error');
    if (old) old.parentNode.removeChild(old);
    var bytes = FS.readFile(path);
    var layer = document.createElement('div');
    layer.id = 'asset-error';
    layer.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh;z-index:1000;margin:0;';
    var image = document.createElement('img');
    image.alt = 'The game\'s graphics could not start';
    image.src = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
    // Stretched over the whole window, as the stage is.
    image.style.cssText = 'display:block;width:100%;height:100%;user-select:none;';
    image.draggable = false;
    var area = document.createElement('button');
    area.id = button.name;
    area.type = 'button';
    area.setAttribute('aria-label', 'Go to the game page');
    var pct = function(v, total) { return (100 * v / total) + '%'; };
    area.style.cssText = 'position:absolute;border:0;padding:0;margin:0;background:transparent;cursor:pointer;' +
        'left:' + pct(button.x, picture.width) + ';top:' + pct(button.y, picture.height) + ';' +
        'width:' + pct(button.width, picture.width) + ';height:' + pct(button.height, picture.height) + ';';
    layer.appendChild(image);
    layer.appendChild(area);
    document.body.appendChild(layer);
  };
  globalThis['tbAssetErrorButton'] = function(name, onClick) {
    var layer = document.getElementById('asset-error');
    var area = layer && layer.querySelector('[id="' + name + '"]');
    if (!area) throw new Error('the error picture has no button ' + name);
    area.onclick = function(event) { event.preventDefault(); onClick(); };
  };
})();
