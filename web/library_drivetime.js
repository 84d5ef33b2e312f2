// The browser side of Drive Time's platform layer, linked into drivetime.js.
//
// Storage: the data directory is an IndexedDB-backed file system (IDBFS). Files are written to
// memory first; they reach IndexedDB only when FS.syncfs commits, each commit one readwrite
// transaction, all or nothing. So a file's fsync here asks for a commit, and the commit's outcome is
// reported to the game's log when the transaction has completed (or failed, or never answered). An
// fsync while the last commit is known to have failed fails too, so the game reports that save as
// not made instead of trusting memory that will be gone after a reload.
mergeInto(LibraryManager.library, {
  $DrivetimeStorage__deps: ['$FS', '$IDBFS', 'malloc', 'free'],
  // The page mounts the data directory from Module.preRun, before the program's main runs.
  $DrivetimeStorage__postset: "Module['drivetimeMountStorage'] = function(dir) { DrivetimeStorage.mount(dir); };" +
    "Module['drivetimeStorageSettled'] = function() { return !DrivetimeStorage.inflight && !DrivetimeStorage.again && !DrivetimeStorage.scheduled; };" +
    "Module['drivetimeStorageFailed'] = function() { return DrivetimeStorage.failed; };",
  $DrivetimeStorage: {
    dir: null,
    scheduled: false,
    inflight: false,
    again: false,
    failed: false,
    // Set while a commit waits for its transaction (see commit()).
    watch: null,
    // A transaction that neither completes nor errors (emscripten's IDBFS drops an aborted one's
    // callback) counts as failed after this long.
    timeoutMs: 10000,
    report: function(ok, text) {
      if (Module['drivetimeStorageReport']) Module['drivetimeStorageReport'](ok, text);
      var fn = Module['_drivetime_storage_report'];
      if (!fn) return;
      var size = lengthBytesUTF8(text) + 1;
      var ptr = _malloc(size);
      stringToUTF8(text, ptr, size);
      fn(ok ? 1 : 0, ptr);
      _free(ptr);
    },
    // Mounts the data directory and fills it from IndexedDB; the game starts when this is done.
    mount: function(dir) {
      // Commits are asked for with strict durability: Chromium's default lets a transaction
      // complete before its data is flushed, which a browser crash survives but a power cut may not.
      if (typeof IDBDatabase !== 'undefined' && !IDBDatabase.prototype.drivetimeStrict) {
        var transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function(stores, mode, options) {
          if (mode === 'readwrite' && options === undefined) options = { durability: 'strict' };
          var tx = transaction.call(this, stores, mode, options);
          if (mode === 'readwrite' && DrivetimeStorage.watch) DrivetimeStorage.watch(tx);
          return tx;
        };
        IDBDatabase.prototype.drivetimeStrict = true;
      }
      DrivetimeStorage.dir = dir;
      FS.mkdirTree(dir);
      try {
        FS.mount(IDBFS, {}, dir);
      } catch (e) {
        err('[warning] No browser storage for saved data (' + e + '); progress lasts until the page closes');
        DrivetimeStorage.dir = null;
        return;
      }
      addRunDependency('drivetime-storage');
      var done = function(e) {
        if (e) {
          err('[warning] Could not read the saved data from the browser (' + e + '); starting from the defaults');
        }
        removeRunDependency('drivetime-storage');
      };
      var readHere = function() { FS.syncfs(true, done); };
      // The page reads the saved data while the program downloads (loader.js); what it read is
      // used when it has IDBFS's layout, and read here otherwise.
      var early = Module['drivetimeSavedData'];
      if (!early || typeof early.then !== 'function') {
        readHere();
        return;
      }
      early.then(function(saved) {
        if (!saved || saved.name !== dir || saved.version !== IDBFS.DB_VERSION || saved.store !== IDBFS.DB_STORE_NAME) {
          if (saved) saved.db.close();
          readHere();
          return;
        }
        DrivetimeStorage.place(dir, saved, done);
      }, readHere);
    },
    // Fills the freshly mounted (empty) data directory with the entries the page read, as
    // FS.syncfs(true) does from IndexedDB: directories before the files in them. The page's
    // connection to the database stays open for the commits.
    place: function(dir, saved, callback) {
      IDBFS.dbs[dir] = saved.db;
      var order = saved.keys.map(function(key, i) { return i; });
      order.sort(function(a, b) { return saved.keys[a] < saved.keys[b] ? -1 : saved.keys[a] > saved.keys[b] ? 1 : 0; });
      var failed = null;
      order.forEach(function(i) {
        if (failed) return;
        IDBFS.storeLocalEntry(saved.keys[i], saved.values[i], function(e) { if (e) failed = e; });
      });
      callback(failed);
    },
    commit: function() {
      if (DrivetimeStorage.dir === null) return;
      if (DrivetimeStorage.inflight) {
        DrivetimeStorage.again = true;
        return;
      }
      DrivetimeStorage.inflight = true;
      var settled = false;
      var finish = function(e) {
        if (settled) return;
        settled = true;
        DrivetimeStorage.watch = null;
        if (!e && writeError) e = writeError;
        clearTimeout(timer);
        DrivetimeStorage.inflight = false;
        DrivetimeStorage.failed = !!e;
        if (e) {
          DrivetimeStorage.report(false, String(e && e.message ? e.message : e));
        } else {
          DrivetimeStorage.report(true, '');
        }
        if (DrivetimeStorage.again) {
          DrivetimeStorage.again = false;
          DrivetimeStorage.commit();
        }
      };
      // IDBFS hears neither an aborted transaction (a full disk aborts it at commit) nor a failed
      // write inside one (it swallows the request's error, and the transaction then completes):
      // both are watched here, on the commit's own transaction.
      var writeError = null;
      DrivetimeStorage.watch = function(tx) {
        DrivetimeStorage.watch = null;
        tx.addEventListener('error', function(e) {
          if (!writeError) writeError = (e.target && e.target.error) || new Error('a write failed');
        });
        tx.addEventListener('abort', function() {
          finish(writeError || tx.error || new Error('the browser aborted the write'));
        });
      };
      var timer = setTimeout(function() {
        finish(new Error('the browser did not confirm the write within ' + DrivetimeStorage.timeoutMs / 1000 + ' s'));
      }, DrivetimeStorage.timeoutMs);
      try {
        FS.syncfs(false, finish);
      } catch (e) {
        finish(e);
      }
    },
  },

  // Overrides the C library's fsync: see the note at the top.
  fd_sync__deps: ['$DrivetimeStorage', '$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (DrivetimeStorage.dir === null || stream.node.mount.type !== IDBFS) return 0;
    var failedBefore = DrivetimeStorage.failed;
    // Queued, not run here: a save's file and directory fsyncs and its rename land in one commit.
    if (!DrivetimeStorage.scheduled) {
      DrivetimeStorage.scheduled = true;
      setTimeout(function() {
        DrivetimeStorage.scheduled = false;
        DrivetimeStorage.commit();
      }, 0);
    }
    return failedBefore ? {{{ cDefine('EIO') }}} : 0;
  },

  // SDL's window set-up first asks whether the page sizes the canvas by CSS: it sets the canvas to
  // 1 x 1, reads its CSS size back, then sets the drawing size it wants. Each size set on a WebGL
  // canvas reallocates its drawing buffer in the GPU process (about 8 ms for the two at the start).
  // The page sizes the canvas by CSS and gives it its drawing size before the WebGL 2 check
  // (loader.js), so that first 1 x 1 probe is answered by the CSS alone and leaves the canvas as
  // it is, and a size that is already the canvas's is not set again. Any later size is set as
  // emscripten sets it.
  emscripten_set_canvas_element_size__deps: ['$findCanvasEventTarget'],
  emscripten_set_canvas_element_size__sig: 'iiii',
  emscripten_set_canvas_element_size: function(target, width, height) {
    var canvas = findCanvasEventTarget(target);
    if (!canvas) return {{{ cDefine('EMSCRIPTEN_RESULT_UNKNOWN_TARGET') }}};
    if (!canvas.drivetimeProbed) {
      canvas.drivetimeProbed = true;
      if (width === 1 && height === 1) return {{{ cDefine('EMSCRIPTEN_RESULT_SUCCESS') }}};
    }
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    return {{{ cDefine('EMSCRIPTEN_RESULT_SUCCESS') }}};
  },

  // Kept in the build: SDL's audio resumes the browser's audio context through the first on the
  // player's first touch, and the main loop calls back into the program through the second.
  drivetime_web_open_url__deps: ['$autoResumeAudioContext', '$dynCall'],
  drivetime_web_open_url__sig: 'ii',
  drivetime_web_open_url: function(url) {
    if (typeof window === 'undefined') return 0;
    // A new tab that cannot reach back into the game's page.
    var opened = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    // With noopener the browser returns null even when it opened the tab.
    return opened === undefined ? 0 : 1;
  },

  // The page takes the origin's Web Lock before it starts the program; without one another tab
  // owns the saved data (see loader.js).
  drivetime_web_holds_lock__sig: 'i',
  drivetime_web_holds_lock: function() {
    var state = Module['drivetimeLock'];
    return state === 'held' || state === 'unsupported' || state === undefined ? 1 : 0;
  },
});
