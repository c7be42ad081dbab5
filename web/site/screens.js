// The screens on the page: each built from the view's layout as elements (every control at its
// design place, scaled from its screen's design resolution as the program lays it out on a
// 96 dpi screen), and all of them fitted to the window with the page's controls.
import { PITCH_HEIGHT, PITCH_WIDTH } from './engine.mjs';

const $ = (id) => document.getElementById(id);

// The screens are laid out as the program lays them out on a screen of 96 dpi.
const SCREEN_DPI = 96;
export const SCREENS = { match: 'stage', statistics: 'statisticsScreen', substitution: 'substitutionScreen', banner: 'banner' };

export const scaled = (x, dpi) => Math.round((x * SCREEN_DPI) / dpi);
// The element id of a screen's control: the match screen's is its name, a side screen's the
// screen's name and its own (statisticsGoalsTeam1).
const idOf = (screen, name) => (screen === 'match' ? name : screen + name[0].toUpperCase() + name.slice(1));
export const control = (screen, name) => $(idOf(screen, name));
// What a picture button is called for a screen reader (its picture shows the word).
const PICTURE_NAMES = { 'close.png': 'Закрыть матч', 'exit.png': 'Закрыть статистику' };

function place(element, c, dpi, screenWidth) {
  const left = scaled(c.left, dpi);
  const width = scaled(c.left + c.width, dpi) - left;
  const s = element.style;
  s.top = `${scaled(c.top, dpi)}px`;
  if (c.kind === 'label' && c.fitsText && !c.growsToText) {
    // Sized to its text; a right-aligned label keeps its right edge.
    if (c.align === 'right') s.right = `${screenWidth - left - width}px`;
    else s.left = `${left}px`;
    return;
  }
  s.left = `${left}px`;
  if (c.kind === 'picture') return; // the size of its bitmap
  s.height = `${scaled(c.top + c.height, dpi) - scaled(c.top, dpi)}px`;
  if (c.growsToText && c.align === 'left') {
    s.minWidth = `${width}px`;
    s.width = 'max-content';
  } else {
    s.width = `${width}px`;
  }
}

function makeControl(screen, c, layout) {
  let element;
  if (c.kind === 'picture') {
    element = document.createElement(c.clickable ? 'button' : 'span');
    const image = document.createElement('img');
    image.src = c.picture;
    image.alt = '';
    element.append(image);
    if (c.clickable) element.setAttribute('aria-label', PICTURE_NAMES[c.picture] ?? c.name);
  } else if (c.kind === 'pitch') {
    element = document.createElement('div');
    element.innerHTML = `<canvas id="pitch" width="${PITCH_WIDTH}" height="${PITCH_HEIGHT}" role="img"
      aria-label="Поле: игроки обеих команд и мяч"></canvas><div id="overlay" hidden></div>`;
  } else if (c.kind === 'list') {
    element = document.createElement('select');
    element.size = c.rows.length;
    element.style.setProperty('--row', `${scaled(c.rowHeight, layout.designDpi)}px`);
  } else {
    element = document.createElement(c.clickable ? 'button' : 'div');
    element.textContent = c.text;
    element.style.textAlign = c.align === 'centre' ? 'center' : c.align;
    element.style.color = c.colour;
    if (c.background) element.style.background = c.background;
  }
  element.id = idOf(screen, c.name);
  element.classList.add('control', c.kind);
  if (c.clickable) {
    element.type = 'button';
    element.classList.add(screen === 'substitution' ? 'textButton' : 'link');
  }
  const fontHeight = c.fontHeight || layout.fontHeight;
  if (fontHeight) element.style.fontSize = `${scaled(fontHeight, layout.designDpi)}px`;
  if (c.kind === 'label') element.style.fontWeight = c.bold ? 'bold' : 'normal';
  place(element, c, layout.designDpi, scaled(layout.width, layout.designDpi));
  element.hidden = !c.visible;
  return element;
}

function buildScreen(engine, screen) {
  const layout = engine.layout(screen);
  const root = $(SCREENS[screen]);
  layout.shownWidth = scaled(layout.width, layout.designDpi);
  layout.shownHeight = scaled(layout.height, layout.designDpi);
  root.style.width = `${layout.shownWidth}px`;
  root.style.height = `${layout.shownHeight}px`;
  root.style.background = layout.colour;
  root.style.setProperty('--frame', layout.navyFrame ? layout.navy : 'transparent');
  if (layout.title) root.setAttribute('aria-label', layout.title);
  for (const c of layout.controls) root.append(makeControl(screen, c, layout));
  if (layout.caption) {
    const caption = makeControl(screen, layout.caption, layout);
    caption.setAttribute('role', 'status');
    root.append(caption);
  }
  return layout;
}

// Every screen, the match screen first; the layouts by screen, each with its size as shown.
export function buildScreens(engine) {
  const layouts = {};
  for (const screen of Object.keys(SCREENS)) layouts[screen] = buildScreen(engine, screen);
  // The banner lies centred on the match screen, as both lie centred on the program's screen.
  const { match: m, banner: b } = layouts;
  $('banner').style.left = `${Math.floor((m.shownWidth - b.shownWidth) / 2)}px`;
  $('banner').style.top = `${Math.floor((m.shownHeight - b.shownHeight) / 2)}px`;
  const styles = engine.textStyles;
  document.documentElement.style.setProperty('--link', styles.linkPlain.colour);
  document.documentElement.style.setProperty('--link-hot', styles.linkHot.colour);
  return layouts;
}

// ---- The fit: any width and height -------------------------------------------------------

// The widths the controls may take beside the screens: the narrowest that fits the height.
const SIDE_WIDTHS = [236, 300, 372];

// The zoom for `fit` (the largest scale that fits): whole pixels of the screen where it is at
// least 1, as the program zooms its window; a fitted scale on a screen too small for that.
function zoomFor(fit) {
  if (fit < 1) return Math.max(fit, 0.2);
  const dpr = window.devicePixelRatio || 1;
  return Math.max(1, Math.floor(fit * dpr + 1e-6) / dpr);
}

// The screens and the controls laid out for the window: beside each other where the screen
// is wide, one under the other where it is tall, whichever shows the screens larger with the
// controls in reach; centred, the match screen at whole pixels where it can be.
// Returns the zoom taken (`userZoom`: a whole zoom the user asked for, no larger than fits).
export function fitScreens(layouts, userZoom) {
  const view = $('matchView');
  if (view.hidden || !layouts.match) return null;
  const box = { width: Math.max(layouts.match.shownWidth, layouts.statistics.shownWidth),
    height: Math.max(layouts.match.shownHeight, layouts.statistics.shownHeight) };
  const width = document.documentElement.clientWidth;
  const height = window.innerHeight;
  const pad = 16;
  const gap = 8;
  const timeline = 44;
  const root = document.documentElement.style;
  const arrangements = [...SIDE_WIDTHS.map((w) => ['wide', w]), ['tall', Math.min(width - pad, 720)]];
  const tries = arrangements.map(([mode, controlsWidth]) => {
    view.className = mode;
    root.setProperty('--controls-width', `${controlsWidth}px`);
    // The chances and commentary panels, last in the controls, are left out: opening them
    // scrolls the page rather than shrinking the screens.
    const panels = $('panels');
    const controls = $('controls').scrollHeight - (panels.hidden ? 0 : panels.offsetHeight + gap);
    const room = mode === 'wide'
      ? { width: width - pad - gap - controlsWidth, height: height - pad - gap - timeline, fits: controls <= height - pad }
      : { width: width - pad, height: height - pad - 2 * gap - timeline - controls, fits: true };
    return { mode, controlsWidth, fits: room.fits, scale: Math.min(room.width / box.width, room.height / box.height) };
  });
  const best = tries.filter((t) => t.fits).sort((a, b) => b.scale - a.scale)[0] ?? tries[1];
  view.className = best.mode;
  root.setProperty('--controls-width', `${best.controlsWidth}px`);
  let zoom = zoomFor(best.scale);
  if (userZoom && zoom >= 1) zoom = Math.min(zoom, userZoom);
  const px = (x) => `${Math.round(x * (window.devicePixelRatio || 1)) / (window.devicePixelRatio || 1)}px`;
  root.setProperty('--zoom', String(zoom));
  root.setProperty('--box-width', px(box.width * zoom));
  root.setProperty('--box-height', px(box.height * zoom));
  root.setProperty('--stage-left', px(((box.width - layouts.match.shownWidth) / 2) * zoom));
  root.setProperty('--stage-top', px(((box.height - layouts.match.shownHeight) / 2) * zoom));
  root.setProperty('--stage-width-shown', px(layouts.match.shownWidth * zoom));
  // Each side screen at the match screen's zoom, or on a small screen at the largest that
  // fits it there, centred on the match screen.
  for (const screen of ['statistics', 'substitution']) {
    const l = layouts[screen];
    const own = zoom >= 1 ? zoom : zoomFor(Math.min((width - pad) / l.shownWidth, (height - pad) / l.shownHeight));
    const element = $(SCREENS[screen]);
    element.style.transform = `scale(${own})`;
    element.style.left = px((box.width * zoom - l.shownWidth * own) / 2);
    element.style.top = px((box.height * zoom - l.shownHeight * own) / 2);
  }
  return zoom;
}
