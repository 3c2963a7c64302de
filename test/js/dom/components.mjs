// Components rendered by the "dom" runtime, with the HTML their JSX means. Each source defines
// `App`; the helpers it calls (`x()`, `y()`, ...) are defined in `prelude` below, and `createSignal`
// is imported from the runtime. The expected HTML is written by hand from the JSX and normalised by
// the same DOM parser before comparison, so only the structure counts, not the serialiser's spelling
// (attributes set at run time come after those of the markup, in statement order; a style changed at
// run time is serialised as "name: value;" pairs).
//
// `steps` drive a rendered component: `run(module, box)` changes state or dispatches events (the
// module's exports: signal setters, a `log` the handlers write to), then the box must hold `html`,
// and `check(module, box)`, when given, asserts what HTML cannot show (properties, node identity).
import assert from 'node:assert/strict';
import { inPage } from '../lib/browser.mjs';

export const prelude = `
function x() { return "X"; }
function y() { return "Y"; }
function ok() { return true; }
function parts() { return ["a", "b"]; }
function who() { return "Ann"; }
`;

// Step functions run in Node over happy-dom and in a Chromium page, so they use only their
// arguments and page globals; `inPage` carries the values a helper closes over.
const click = (selector) => inPage((m, box, selector) => box.querySelector(selector).click(), selector);
const dispatch = (selector, type, bubbles = false) =>
  inPage(
    (m, box, selector, type, bubbles) =>
      box.querySelector(selector).dispatchEvent(new (box.ownerDocument.defaultView.Event)(type, { bubbles })),
    selector,
    type,
    bubbles,
  );

// Components whose state changes after the first render, and handlers that events must reach.
const interactive = [
  {
    name: 'dynamic attribute follows its signal',
    source: 'export const [title, setTitle] = createSignal("a"); function App() { return <div id="x" title={title()}>t</div>; }',
    html: '<div id="x" title="a">t</div>',
    steps: [
      { run: (m) => m.setTitle('b'), html: '<div id="x" title="b">t</div>' },
      { run: (m) => m.setTitle(null), html: '<div id="x">t</div>' },
    ],
  },
  {
    name: 'attribute set once without the effect wrapper',
    source: 'export const [title, setTitle] = createSignal("a"); function App() { return <div title={title()}/>; }',
    options: { effectWrapper: false },
    html: '<div title="a"></div>',
    steps: [{ run: (m) => m.setTitle('b'), html: '<div title="a"></div>' }],
  },
  {
    name: 'two attributes, two effects',
    source:
      'export const [a, setA] = createSignal(1); export const [b, setB] = createSignal(2);' +
      'function App() { return <p data-a={a()} data-b={b()}/>; }',
    html: '<p data-a="1" data-b="2"></p>',
    steps: [
      { run: (m) => m.setB(3), html: '<p data-a="1" data-b="3"></p>' },
      { run: (m) => m.setA(0), html: '<p data-a="0" data-b="3"></p>' },
    ],
  },
  {
    name: 'stateful input value is a property',
    source: 'export const [v, setV] = createSignal("a"); function App() { return <input value={v()}/>; }',
    html: '<input>',
    check: (m, box) => assert.equal(box.querySelector('input').value, 'a'),
    steps: [{ run: (m) => m.setV('b'), html: '<input>', check: (m, box) => assert.equal(box.querySelector('input').value, 'b') }],
  },
  {
    name: 'prop: assigns once',
    source: 'export const [t, setT] = createSignal("a"); function App() { return <div prop:title={t()}/>; }',
    html: '<div title="a"></div>',
    steps: [{ run: (m) => m.setT('b'), html: '<div title="a"></div>' }],
  },
  {
    name: 'textContent follows its signal',
    source: 'export const [t, setT] = createSignal("a"); function App() { return <p textContent={t()}/>; }',
    html: '<p>a</p>',
    steps: [{ run: (m) => m.setT('b & c'), html: '<p>b &amp; c</p>' }],
  },
  {
    name: 'static innerHTML and textContent',
    source: 'function App() { return <div><p innerHTML="<b>x</b>"/><p textContent={5}/></div>; }',
    html: '<div><p><b>x</b></p><p>5</p></div>',
  },
  {
    name: 'class list folds and toggles',
    source: 'export const [on, setOn] = createSignal(false); function App() { return <div class={["btn", {on: on(), big: true}]}/>; }',
    html: '<div class="btn big"></div>',
    steps: [
      { run: (m) => m.setOn(true), html: '<div class="btn big on"></div>' },
      { run: (m) => m.setOn(0), html: '<div class="btn big"></div>' },
    ],
  },
  {
    name: 'class object applied once',
    source: 'const flag = false; function App() { return <div class={{a: true, b: flag, c: 1}}/>; }',
    html: '<div class="a c"></div>',
  },
  {
    name: 'whole class value',
    source: 'export const [cls, setCls] = createSignal("a"); function App() { return <div class={cls()}/>; }',
    html: '<div class="a"></div>',
    steps: [
      { run: (m) => m.setCls(['x', { y: true, z: false }]), html: '<div class="x y"></div>' },
      { run: (m) => m.setCls(null), html: '<div></div>' },
    ],
  },
  {
    name: 'style object folds and sets properties',
    source: 'export const [w, setW] = createSignal("1px"); function App() { return <div style={{color: "red", width: w()}}/>; }',
    html: '<div style="color: red; width: 1px;"></div>',
    steps: [
      { run: (m) => m.setW('2px'), html: '<div style="color: red; width: 2px;"></div>' },
      { run: (m) => m.setW(null), html: '<div style="color: red;"></div>' },
    ],
  },
  {
    name: 'whole style value',
    source: 'export const [s, setS] = createSignal("color: blue"); function App() { return <div style={s()}/>; }',
    html: '<div style="color: blue"></div>',
    steps: [
      { run: (m) => m.setS({ top: '1px', left: '2px' }), html: '<div style="top: 1px; left: 2px;"></div>' },
      { run: (m) => m.setS({ top: '3px' }), html: '<div style="top: 3px;"></div>' },
    ],
  },
  {
    name: 'style string without inline styles',
    source: 'function App() { return <div style="color: red" id="a"/>; }',
    options: { inlineStyles: false },
    html: '<div id="a" style="color: red"></div>',
  },
  {
    name: 'delegated click updates a counter',
    source: 'export const [n, setN] = createSignal(0); function App() { return <button onClick={() => setN(n() + 1)}>{n()}</button>; }',
    html: '<button>0</button>',
    steps: [
      { run: click('button'), html: '<button>1</button>' },
      { run: click('button'), html: '<button>2</button>' },
    ],
  },
  {
    name: 'delegated handlers with data',
    source:
      'export const log = []; function select(id, e) { log.push([id, e.type]); }' +
      'function App() { return <ul><li onClick={[select, 1]}>a</li><li onClick={[select, 2]}>b</li></ul>; }',
    html: '<ul><li>a</li><li>b</li></ul>',
    steps: [
      { run: click('li:nth-child(2)'), html: '<ul><li>a</li><li>b</li></ul>', log: [[2, 'click']] },
      { run: click('li'), html: '<ul><li>a</li><li>b</li></ul>', log: [[2, 'click'], [1, 'click']] },
    ],
  },
  {
    name: 'delegation walks up through every handler',
    source: 'export const log = []; function App() { return <div onClick={() => log.push("outer")}><p><b onClick={() => log.push("inner")}>x</b></p></div>; }',
    html: '<div><p><b>x</b></p></div>',
    steps: [{ run: click('b'), html: '<div><p><b>x</b></p></div>', log: ['inner', 'outer'] }],
  },
  {
    name: 'a changeable handler through addEvent',
    source: 'export const log = []; let handler = () => log.push("h"); function App() { return <button onClick={handler}>x</button>; }',
    html: '<button>x</button>',
    steps: [{ run: click('button'), html: '<button>x</button>', log: ['h'] }],
  },
  {
    name: 'native listener with data',
    source: 'export const log = []; function pick(n, e) { log.push([n, e.type]); } function App() { return <div onScroll={[pick, 7]}>x</div>; }',
    html: '<div>x</div>',
    steps: [{ run: dispatch('div', 'scroll'), html: '<div>x</div>', log: [[7, 'scroll']] }],
  },
  {
    name: 'native listener for a custom event',
    source: 'export const log = []; function App() { return <p onCustom={(e) => log.push(e.type)}>x</p>; }',
    html: '<p>x</p>',
    steps: [{ run: dispatch('p', 'custom'), html: '<p>x</p>', log: ['custom'] }],
  },
  {
    name: 'custom event delegated by option',
    source: 'export const log = []; function App() { return <p onCustom={(e) => log.push(e.type)}>x</p>; }',
    options: { delegatedEvents: ['custom'] },
    html: '<p>x</p>',
    steps: [
      { run: dispatch('p', 'custom'), html: '<p>x</p>', log: [] },
      { run: dispatch('p', 'custom', true), html: '<p>x</p>', log: ['custom'] },
    ],
  },
  {
    name: 'clicks without delegation',
    source: 'export const log = []; function App() { return <button onClick={[(n) => log.push(n), 3]}>x</button>; }',
    options: { delegateEvents: false },
    html: '<button>x</button>',
    steps: [{ run: click('button'), html: '<button>x</button>', log: [3] }],
  },
  {
    name: 'hydratable delegated click',
    source: 'export const log = []; function App() { return <button onClick={() => log.push(1)}>x</button>; }',
    options: { hydratable: true },
    html: '<button>x</button>',
    steps: [{ run: click('button'), html: '<button>x</button>', log: [1] }],
  },
  {
    name: 'conditional switches branches, keeping a branch while its test holds',
    source: 'export const [user, setUser] = createSignal(null); function App() { return <div>{user() ? <b>{user()}</b> : <i>none</i>}</div>; }',
    html: '<div><i>none</i></div>',
    steps: [
      { run: (m) => m.setUser('Ann'), html: '<div><b>Ann</b></div>', check: (m, box) => (m.first = box.querySelector('b')) },
      { run: (m) => m.setUser('Bob'), html: '<div><b>Bob</b></div>', check: (m, box) => assert.equal(box.querySelector('b'), m.first) },
      { run: (m) => m.setUser(null), html: '<div><i>none</i></div>' },
    ],
  },
  {
    name: 'old branches stop reacting',
    source:
      'export const log = []; export const [user, setUser] = createSignal("A"); function seen(v) { log.push(v); return v; }' +
      'function App() { return <div>{user() ? <b title={seen(user())}>x</b> : "-"}</div>; }',
    html: '<div><b title="A">x</b></div>',
    steps: [
      { run: (m) => m.setUser(null), html: '<div>-</div>', log: ['A'] },
      { run: (m) => m.setUser('B'), html: '<div><b title="B">x</b></div>', log: ['A', 'B'] },
    ],
  },
  {
    name: 'logical child',
    source: 'export const [show, setShow] = createSignal(false); function App() { return <div>a{show() && <p>shown</p>}b</div>; }',
    html: '<div>ab</div>',
    steps: [
      { run: (m) => m.setShow(true), html: '<div>a<p>shown</p>b</div>' },
      { run: (m) => m.setShow(false), html: '<div>ab</div>' },
    ],
  },
  {
    name: 'conditional without memos',
    source: 'export const [n, setN] = createSignal(1); function App() { return <div>{n() > 1 ? <b>{n()}</b> : <i/>}</div>; }',
    options: { memoWrapper: false },
    html: '<div><i></i></div>',
    steps: [
      { run: (m) => m.setN(2), html: '<div><b>2</b></div>' },
      { run: (m) => m.setN(0), html: '<div><i></i></div>' },
    ],
  },
  {
    name: 'conditional without the rewrite recreates its branch',
    source: 'export const [user, setUser] = createSignal("Ann"); function App() { return <div>{user() ? <b>{user()}</b> : <i/>}</div>; }',
    options: { wrapConditionals: false },
    html: '<div><b>Ann</b></div>',
    check: (m, box) => (m.first = box.querySelector('b')),
    steps: [{ run: (m) => m.setUser('Bob'), html: '<div><b>Bob</b></div>', check: (m, box) => assert.notEqual(box.querySelector('b'), m.first) }],
  },
  {
    name: 'nested conditionals',
    source:
      'export const [a, setA] = createSignal(true); export const [b, setB] = createSignal(true);' +
      'function App() { return <div>{a() ? b() ? <i>ab</i> : <u>a</u> : <s>none</s>}</div>; }',
    html: '<div><i>ab</i></div>',
    steps: [
      { run: (m) => m.setB(false), html: '<div><u>a</u></div>' },
      { run: (m) => m.setA(false), html: '<div><s>none</s></div>' },
      { run: (m) => (m.setB(true), m.setA(true)), html: '<div><i>ab</i></div>' },
    ],
  },
  {
    name: 'spread with attributes before and after',
    source: 'const p = { id: "x", title: "t" }; function App() { return <div data-a="1" {...p} class="c">k</div>; }',
    html: '<div data-a="1" id="x" title="t" class="c">k</div>',
  },
  {
    name: 'spread getter follows its signal',
    source: 'export const [t, setT] = createSignal("a"); const p = { id: "x" }; function App() { return <div {...p} title={t()}/>; }',
    html: '<div id="x" title="a"></div>',
    steps: [{ run: (m) => m.setT('b'), html: '<div id="x" title="b"></div>' }],
  },
  {
    name: 'spread of a call is read reactively',
    source: 'export const [s, setS] = createSignal({ title: "a" }); function App() { return <div {...s()}/>; }',
    html: '<div title="a"></div>',
    steps: [{ run: (m) => m.setS({ title: 'b' }), html: '<div title="b"></div>' }],
  },
  {
    name: 'spread events and classes are plain props',
    source: 'export const log = []; const p = { onClick: () => log.push("s") }; function App() { return <button {...p} class={["a", "b"]}>x</button>; }',
    html: '<button class="a b">x</button>',
    steps: [{ run: click('button'), html: '<button class="a b">x</button>', log: ['s'] }],
  },
  {
    name: 'namespaced attribute',
    source: 'function h() { return "#a"; } function App() { return <svg><use xlink:href={h()}/></svg>; }',
    html: '<svg><use xlink:href="#a"></use></svg>',
  },

];

export const components = [
  { name: 'static text', source: 'function App() { return <div>Hello</div>; }', html: '<div>Hello</div>' },
  { name: 'sibling paragraphs', source: 'function App() { return <div><p>a</p><p>b</p></div>; }', html: '<div><p>a</p><p>b</p></div>' },
  { name: 'list items', source: 'function App() { return <ul><li>1</li><li>2</li><li>3</li></ul>; }', html: '<ul><li>1</li><li>2</li><li>3</li></ul>' },
  { name: 'multi-line text', source: 'function App() { return <div>\n  Hello\n  world\n</div>; }', html: '<div>Hello world</div>' },
  { name: 'single-line blanks', source: 'function App() { return <div> <b>a</b> </div>; }', html: '<div> <b>a</b> </div>' },
  { name: 'entities in text', source: 'function App() { return <p>a &amp; b &lt; c</p>; }', html: '<p>a &amp; b &lt; c</p>' },
  { name: 'escaped static string', source: 'function App() { return <p>{"x<y & z"}</p>; }', html: '<p>x&lt;y &amp; z</p>' },
  {
    name: 'static attributes',
    source: 'function App() { return <a href="/x?a=1&amp;b=2" title="hello world" data-n={1.5}>x</a>; }',
    html: '<a href="/x?a=1&amp;b=2" title="hello world" data-n="1.5">x</a>',
  },
  { name: 'class and style normalised', source: 'function App() { return <div class="  a   b " style="color: red; margin: 0"/>; }', html: '<div class=" a b " style="color:red;margin:0"></div>' },
  { name: 'style object', source: 'function App() { return <div style={{color: "red", "font-size": 12}}/>; }', html: '<div style="color:red;font-size:12"></div>' },
  { name: 'text then dynamic child', source: 'function App() { return <div>Hi {who()}</div>; }', html: '<div>Hi Ann</div>' },
  { name: 'placeholder between texts', source: 'function App() { return <div>a{x()}b</div>; }', html: '<div>aXb</div>' },
  { name: 'marker before text', source: 'function App() { return <div>{x()}text</div>; }', html: '<div>Xtext</div>' },
  { name: 'two placeholders', source: 'function App() { return <div>a{x()}b{y()}c</div>; }', html: '<div>aXbYc</div>' },
  { name: 'one run, one marker', source: 'function App() { return <div>a{x()}{y()}b</div>; }', html: '<div>aXYb</div>' },
  { name: 'marker before element', source: 'function App() { return <div>a{x()}<b/></div>; }', html: '<div>aX<b></b></div>' },
  { name: 'element after an insert', source: 'function App() { return <div>{x()}<p>{y()}</p></div>; }', html: '<div>X<p>Y</p></div>' },
  { name: 'nested dynamic elements', source: 'function App() { return <div><p>{x()}x</p><i>{y()}</i></div>; }', html: '<div><p>Xx</p><i>Y</i></div>' },
  { name: 'merged text nodes', source: 'function App() { return <div>Hello{/* c */}world<span>{x()}</span></div>; }', html: '<div>Helloworld<span>X</span></div>' },
  { name: 'folded static children', source: 'function App() { return <div>{"a"}{"b"}<i>{x()}</i></div>; }', html: '<div>ab<i>X</i></div>' },
  { name: 'spread child', source: 'function App() { return <div>{...parts()}!</div>; }', html: '<div>ab!</div>' },
  { name: 'element as expression child', source: 'function App() { return <div>{<span>inner</span>}</div>; }', html: '<div><span>inner</span></div>' },
  { name: 'conditional branches', source: 'function App() { return <div>{ok() ? <b>yes</b> : <i>no</i>}</div>; }', html: '<div><b>yes</b></div>' },
  { name: 'static bindings', source: 'const label = "L"; function App() { return <div title={label}>{label + 1}</div>; }', html: '<div title="L">L1</div>' },
  { name: 'void elements', source: 'function App() { return <div><br/><input disabled/><img src="a.png"/>{x()}</div>; }', html: '<div><br><input disabled><img src="a.png">X</div>' },
  { name: 'static subtree keeps inner closing tags', source: 'function App() { return <div>x<p><b>y</b>z</p>{x()}</div>; }', html: '<div>x<p><b>y</b>z</p>X</div>' },
  { name: 'custom element', source: 'function App() { return <my-el>{x()}</my-el>; }', html: '<my-el>X</my-el>' },
  { name: 'fragment', source: 'function App() { return <>a<b/>{x()}</>; }', html: 'a<b></b>X' },
  {
    name: 'nested closing tags omitted',
    source: 'function App() { return <section><div>a<span>{x()}</span></div><i/></section>; }',
    html: '<section><div>a<span>X</span></div><i></i></section>',
    options: { omitNestedClosingTags: true },
  },
  {
    name: 'quoted markup with every closing tag',
    source: 'function App() { return <div id="a" title="b c"><p>{x()}</p></div>; }',
    html: '<div id="a" title="b c"><p>X</p></div>',
    options: { omitQuotes: false, omitLastClosingTag: false },
  },
  {
    name: 'hydratable development walking',
    source: 'function App() { return <div>t<b>{x()}</b><span>{y()}</span></div>; }',
    html: '<div>t<b>X</b><span>Y</span></div>',
    options: { hydratable: true, dev: true },
  },
  ...interactive,
];
