// Components whose values read state below an operator: the page must follow every change of that
// state (children, attributes, class and style entries, component props and children); `this` in
// class methods, also inside component children and in classes made by functions; `await` inside
// JSX at the top of a module, `yield` inside JSX in generators. Same form as components.mjs.
import { inPage } from '../lib/browser.mjs';

const click = (selector) => inPage((m, box, selector) => box.querySelector(selector).click(), selector);

export const reactivity = [
  {
    name: 'children that read state below an operator follow it',
    source:
      'export const [n, setN] = createSignal(1); export const [name, setName] = createSignal("Ann");' +
      'export const [done, setDone] = createSignal(false); export const props = { x: 1 };' +
      'function App() { return <p><i>{n() + 1}</i><b>{n() === 1 ? "item" : "items"}</b><s>{`hello ${name()}`}</s>' +
      '<u>{!done() + ""}</u><em>{-n()}</em><q>{typeof name()}</q></p>; }',
    html: '<p><i>2</i><b>item</b><s>hello Ann</s><u>true</u><em>-1</em><q>string</q></p>',
    steps: [
      { run: (m) => m.setN(2), html: '<p><i>3</i><b>items</b><s>hello Ann</s><u>true</u><em>-2</em><q>string</q></p>' },
      { run: (m) => m.setName('Bo'), html: '<p><i>3</i><b>items</b><s>hello Bo</s><u>true</u><em>-2</em><q>string</q></p>' },
      { run: (m) => m.setDone(true), html: '<p><i>3</i><b>items</b><s>hello Bo</s><u>false</u><em>-2</em><q>string</q></p>' },
    ],
  },
  {
    name: 'a child reading a store through a comparison follows it',
    source:
      'const [v, setV] = createSignal(1); export const store = { get x() { return v(); } }; export { setV };' +
      'function App() { return <p>{store.x === 1 ? "a" : "b"}</p>; }',
    html: '<p>a</p>',
    steps: [{ run: (m) => m.setV(2), html: '<p>b</p>' }],
  },
  {
    name: 'parenthesised element branches switch with their test',
    source:
      'export const [n, setN] = createSignal(1);' +
      'function App() { return <div>{n() > 0 ? (<b>pos</b>) : (<i>neg</i>)}{n() > 5 && (<u>big</u>)}</div>; }',
    html: '<div><b>pos</b></div>',
    steps: [
      { run: (m) => m.setN(-1), html: '<div><i>neg</i></div>' },
      { run: (m) => m.setN(9), html: '<div><b>pos</b><u>big</u></div>' },
    ],
  },
  {
    name: 'attributes, class and style entries that read below an operator follow it',
    source:
      'export const [n, setN] = createSignal(1); export const [w, setW] = createSignal(10);' +
      'function App() { return <div title={`#${n()}`} data-n={n() * 2} class={{ odd: n() % 2 === 1, even: n() % 2 === 0 }} ' +
      'style={{ width: w() + "px" }}>t</div>; }',
    html: '<div title="#1" data-n="2" class="odd" style="width: 10px;">t</div>',
    steps: [
      { run: (m) => m.setN(2), html: '<div title="#2" data-n="4" class="even" style="width: 10px;">t</div>' },
      { run: (m) => m.setW(25), html: '<div title="#2" data-n="4" class="even" style="width: 25px;">t</div>' },
    ],
  },
  {
    name: 'component props and children that read below an operator follow it',
    source:
      'export const [n, setN] = createSignal(1); export const [name, setName] = createSignal("Ann");' +
      'export const [done, setDone] = createSignal(false);' +
      'function Label(props) { return <span title={props.title}>{props.text}|{props.double}|{String(props.flag)}|{props.children}</span>; }' +
      'function App() { return <Label text={name() + "?"} double={n() * 2} flag={!done()} title={`#${n()}`}>{n() + 10}</Label>; }',
    html: '<span title="#1">Ann?|2|true|11</span>',
    steps: [
      { run: (m) => m.setN(3), html: '<span title="#3">Ann?|6|true|13</span>' },
      { run: (m) => m.setName('Bo'), html: '<span title="#3">Bo?|6|true|13</span>' },
      { run: (m) => m.setDone(true), html: '<span title="#3">Bo?|6|false|13</span>' },
    ],
  },
  {
    name: 'a counter whose label counts its clicks',
    source:
      'const [count, setCount] = createSignal(0);' +
      'function App() { return <button onClick={() => setCount(count() + 1)}>{count()} {count() === 1 ? "click" : "clicks"}</button>; }',
    html: '<button>0 clicks</button>',
    steps: [
      { run: click('button'), html: '<button>1 click</button>' },
      { run: click('button'), html: '<button>2 clicks</button>' },
    ],
  },
  {
    name: 'this inside the element children of a component in a class method',
    source:
      'function Dialog(props) { return <section title={props.title}>{props.children}</section>; }' +
      'class Panel { constructor() { this.t = "T"; } body() { return "B:" + this.t; }' +
      '  render() { return <Dialog title={this.t}><div>{this.body()}</div></Dialog>; } }' +
      'function App() { return new Panel().render(); }',
    html: '<section title="T"><div>B:T</div></section>',
  },
  {
    name: 'this in a class made by a function is the instance',
    source:
      'function withTheme(W) { return class { constructor() { this.state = { theme: "dark" }; }' +
      '  render() { return <W theme={this.state.theme}><i>{this.state.theme.length}</i></W>; } }; }' +
      'function Label(props) { return <b>{props.theme}{props.children}</b>; }' +
      'const Themed = withTheme(Label); function App() { return new Themed().render(); }',
    html: '<b>dark<i>4</i></b>',
  },
  {
    name: 'await inside JSX at the top of a module: read once, the rest stays reactive',
    source:
      'export const [n, setN] = createSignal(1); const tick = () => new Promise((resolve) => setTimeout(resolve, 1));' +
      'const order = []; async function load(what) { order.push(what); await tick(); return what; }' +
      'const el = <p title={await load("title")}>{await load("body")} {n() + 1} {order.join(",")}</p>;' +
      'function App() { return el; }',
    html: '<p title="title">body 2 title,body</p>',
    steps: [{ run: (m) => m.setN(5), html: '<p title="title">body 6 title,body</p>' }],
  },
  {
    // The program's own names that the generated code would also take: its values are read, its
    // functions called, and the page is built all the same.
    name: 'names of the program spelled like generated locals and helpers',
    source:
      'const _$template = "user template"; const _el$ = "el"; const _tmpl$ = 7; const _$insert = (x) => `[${x}]`; let _self$ = "self";' +
      'export const [n, setN] = createSignal(1); const Tag = (p) => <i>{p.v}</i>;' +
      'class V { t = "v"; render() { return <Tag v={this.t + _self$}/>; } }' +
      'function App() { const _el$2 = "two"; return <div title={_$template}><p>{_el$} {_tmpl$} {_el$2}</p><b>{_$insert(n())}</b>{new V().render()}</div>; }',
    html: '<div title="user template"><p>el 7 two</p><b>[1]</b><i>vself</i></div>',
    steps: [{ run: (m) => m.setN(2), html: '<div title="user template"><p>el 7 two</p><b>[2]</b><i>vself</i></div>' }],
  },
  {
    // The generator asks for each value in source order (attribute, child, component prop), in its
    // own body: `this` stays the method's.
    name: 'yield inside JSX in generators: each answer in its place, the rest stays reactive',
    source:
      'export const [n, setN] = createSignal(1); const Label = (props) => <b>{props.text}/{props.extra}</b>;' +
      'function* ask() { return <p title={yield "title"}>{yield "body"} {n() + 1}<Label text={yield "label"} extra={n()}/></p>; }' +
      'class Q { name = "q"; *make() { return <s title={this.name}>{yield this.name}</s>; } }' +
      'const asked = []; function answer(run, answers) { let step = run.next();' +
      ' while (!step.done) { asked.push(step.value); step = run.next(answers[step.value]); } return step.value; }' +
      'const el = answer(ask(), { title: "T", body: "B", label: "L" }); const q = answer(new Q().make(), { q: "Q!" });' +
      'function App() { return <div>{el}{q}<i>{asked.join(",")}</i></div>; }',
    html: '<div><p title="T">B 2<b>L/1</b></p><s title="q">Q!</s><i>title,body,label,q</i></div>',
    steps: [{ run: (m) => m.setN(2), html: '<div><p title="T">B 3<b>L/2</b></p><s title="q">Q!</s><i>title,body,label,q</i></div>' }],
  },
  {
    name: 'yield and await inside JSX in an async generator, in source order',
    source:
      'export const [n, setN] = createSignal(1); const order = [];' +
      'async function* feed() { return <ul><li>{await Promise.resolve("a").then((v) => (order.push(v), v))}</li>' +
      '<li>{(order.push("ask"), yield "b?")}</li><li>{n()}</li></ul>; }' +
      'const run = feed(); const asked = (await run.next()).value; const el = (await run.next("b")).value;' +
      'function App() { return <div>{el}<i>{asked} {order.join(",")}</i></div>; }',
    html: '<div><ul><li>a</li><li>b</li><li>1</li></ul><i>b? a,ask</i></div>',
    steps: [{ run: (m) => m.setN(3), html: '<div><ul><li>a</li><li>b</li><li>3</li></ul><i>b? a,ask</i></div>' }],
  },
];
