// kestrava-engine for CommonJS hosts (require). The package is an ES module (the engine's
// WebAssembly loader is one), which older versions of node cannot require, so this entry
// loads it with import(), which every node since 12 can do from CommonJS:
//
//   const { loadEngine } = require('kestrava-engine');
//   const engine = await loadEngine();          // as the ES module's loadEngine
//   const kestrava = await require('kestrava-engine').load();   // everything else it exports
'use strict';

// The whole ES module: Engine, Match, the error classes, the constants, matchFileText.
exports.load = () => import('./index.mjs');
exports.loadEngine = (options) => exports.load().then((kestrava) => kestrava.loadEngine(options));
