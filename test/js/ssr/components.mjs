// Components compiled in "ssr" mode and rendered to strings by the test runtime, with the HTML their
// JSX means (with `hydratable`, every dynamic child between the comments "<!--[-->" and "<!--]-->").
// Each source defines `App`; the helpers it calls are defined in `prelude`. The expected HTML is
// written by hand from the JSX and both sides are normalised by the same DOM parser, so only the
// structure and the texts count, not the serialiser's spelling.
export const prelude = `
function x() { return "X"; }
function y() { return "Y"; }
function ok() { return true; }
function who() { return "Ann"; }
function url() { return "/u?a=1&b=2"; }
function attrs() { return { title: "T", hidden: true }; }
function attrs2() { return { id: "c" }; }
function Greet(props) { return <p>Hi {props.name}</p>; }
function Box(props) { return <div class="box">{props.children}</div>; }
function Tagged(props) { return <span title={props.title}>{props.v}</span>; }
const evil = '<script>alert("x")</script> & "q" \\'s\\'';
`;

// The value of `evil` above, and how it reads once escaped as text.
export const evil = `<script>alert("x")</script> & "q" 's'`;
const evilText = `&lt;script&gt;alert("x")&lt;/script&gt; &amp; "q" 's'`;
const evilAttribute = `&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &quot;q&quot; 's'`;

export const components = [
  { name: 'static text', source: 'function App() { return <div>Hello</div>; }', html: '<div>Hello</div>' },
  { name: 'nested elements', source: 'function App() { return <div><p>a</p><p>b</p></div>; }', html: '<div><p>a</p><p>b</p></div>' },
  { name: 'multi-line text', source: 'function App() { return <div>\n  Hello\n  world\n</div>; }', html: '<div>Hello world</div>' },
  { name: 'single-line blanks', source: 'function App() { return <div> <b>a</b> </div>; }', html: '<div> <b>a</b> </div>' },
  { name: 'entities in text', source: 'function App() { return <p>a &amp; b &lt; c</p>; }', html: '<p>a &amp; b &lt; c</p>' },
  { name: 'escaped static string', source: 'function App() { return <p>{"x<y & z"}</p>; }', html: '<p>x&lt;y &amp; z</p>' },
  { name: 'static values', source: 'function App() { return <p>{1}{0.5}{"a" + 2}</p>; }', html: '<p>10.5a2</p>' },
  {
    name: 'static attributes',
    source: 'function App() { return <a href="/x?a=1&amp;b=2" title="hello world" data-n={1.5}>x</a>; }',
    html: '<a href="/x?a=1&amp;b=2" title="hello world" data-n="1.5">x</a>',
  },
  { name: 'text then dynamic child', source: 'function App() { return <div>Hi {who()}</div>; }', html: '<div>Hi Ann</div>' },
  { name: 'adjacent values', source: 'function App() { return <div>a{x()}{y()}b</div>; }', html: '<div>aXYb</div>' },
  {
    name: 'dynamic attributes',
    source: 'const cls = "c"; function App() { return <a href={url()} class={cls}>l</a>; }',
    html: '<a href="/u?a=1&amp;b=2" class="c">l</a>',
  },
  {
    name: 'void elements',
    source: 'function App() { return <div><br/><input disabled value={who()}/><img src="a.png"/></div>; }',
    html: '<div><br><input disabled value="Ann"><img src="a.png"></div>',
  },
  { name: 'mapped list', source: 'function App() { return <ul>{["a", "b"].map((s) => <li>{s}</li>)}</ul>; }', html: '<ul><li>a</li><li>b</li></ul>' },
  { name: 'conditional branches', source: 'function App() { return <div>{ok() ? <b>yes</b> : <i>no</i>}</div>; }', html: '<div><b>yes</b></div>' },
  { name: 'spread child', source: 'function App() { return <div>{...[<i>a</i>, "b"]}!</div>; }', html: '<div><i>a</i>b!</div>' },
  { name: 'fragment', source: 'function App() { return <>a &amp; b<b/>{x()}</>; }', html: 'a &amp; b<b></b>X' },
  { name: 'spread element', source: 'function App() { return <div {...attrs()} id="main">t<b>{x()}</b></div>; }', html: '<div title="T" hidden id="main">t<b>X</b></div>' },
  { name: 'spread on a child', source: 'function App() { return <section><span {...{ lang: "en" }}>hi</span></section>; }', html: '<section><span lang="en">hi</span></section>' },
  { name: 'fragment inside a child', source: 'function App() { return <div><p><>a{x()}</></p></div>; }', html: '<div><p>aX</p></div>' },
  { name: 'namespaced attribute', source: 'function App() { return <svg><use xlink:href="#i"/></svg>; }', html: '<svg><use xlink:href="#i"></use></svg>' },
  { name: 'prop: attribute dropped', source: 'function App() { return <input prop:value={x()} name="n"/>; }', html: '<input name="n">' },
  { name: 'class field', source: 'class V { render = () => <p>{this.t}</p>; t = "v"; } function App() { return new V().render(); }', html: '<p>v</p>' },
  { name: 'hydration keys', source: 'function App() { return <div><p>{x()}</p></div>; }', html: '<div data-hk="0"><p><!--[-->X<!--]--></p></div>', options: { hydratable: true } },
  {
    // The client clones the span and its child with the div: no keys, no region of their own.
    name: 'hydration keys of spread children',
    source: 'function App() { return <div>{x()}<span {...{ id: "s" }}><i/></span></div>; }',
    html: '<div data-hk="0"><!--[-->X<!--]--><span id="s"><i></i></span></div>',
    options: { hydratable: true },
  },
  {
    name: 'hydration key of a spread root',
    source: 'function App() { return <section {...{ id: "r" }}><b>{x()}</b><Box>k</Box></section>; }',
    html: '<section data-hk="0" id="r"><b><!--[-->X<!--]--></b><!--[--><div data-hk="1" class="box"><!--[-->k<!--]--></div><!--]--></section>',
    options: { hydratable: true },
  },
  {
    // The program's names win over generated ones spelled the same.
    name: 'names of the program spelled like helpers and locals',
    source:
      'import { sep as _$ssr } from "node:path"; const _$escape = (s) => s + "!"; const _select$ = "b";' +
      'function App() { return <p title={_$escape("t")}>{_$ssr}{_$escape(x())}<select value={_select$}><option value="a">A</option><option value={_select$}>B</option></select></p>; }',
    html: '<p title="t!">/X!<select><option value="a">A</option><option value="b" selected>B</option></select></p>',
  },
  // Nothing dynamic can inject markup: text, attribute values and spread props come out escaped.
  { name: 'text injection', source: 'function App() { return <p>{evil}</p>; }', html: `<p>${evilText}</p>`, inject: true },
  { name: 'attribute injection', source: 'function App() { return <a title={evil} href={evil}>x</a>; }', html: `<a title="${evilAttribute}" href="${evilAttribute}">x</a>`, inject: true },
  {
    name: 'spread injection',
    source: 'function App() { return <div {...{ title: evil }}>{evil}</div>; }',
    html: `<div title="${evilAttribute}">${evilText}</div>`,
    inject: true,
  },
  { name: 'fragment injection', source: 'function App() { return <>{evil}</>; }', html: evilText, inject: true },

  // Components: called directly with one props object.
  { name: 'props through getters', source: 'function App() { return <Greet name={who()}/>; }', html: '<p>Hi Ann</p>' },
  { name: 'children in place', source: 'function App() { return <Box><b>a</b>text{x()}</Box>; }', html: '<div class="box"><b>a</b>textX</div>' },
  { name: 'later sources win', source: 'function App() { return <div><Tagged title="a" {...{ title: "b", v: 1 }}/><Tagged {...{ title: "b" }} title="c" v={2}/></div>; }', html: '<div><span title="b">1</span><span title="c">2</span></div>' },
  {
    name: 'spread of a call',
    source: 'function Card(props) { return <section id={props.id}>{props.children}</section>; } function App() { return <Card {...attrs2()}>c</Card>; }',
    html: '<section id="c">c</section>',
  },
  { name: 'fragment from a component', source: 'function Pair(props) { return <><i>{props.a}</i><b>{props.b}</b></>; } function App() { return <div><Pair a={1} b={2}/></div>; }', html: '<div><i>1</i><b>2</b></div>' },
  { name: 'member component', source: 'const ui = { Tag(props) { return <em>{props.children}</em>; } }; function App() { return <ui.Tag>t &amp; u</ui.Tag>; }', html: '<em>t &amp; u</em>' },
  {
    name: 'this in component children inside a class method',
    source: 'class View { name = "V"; render() { return <Box>{this.name}<b title={this.name}>{this.name}</b><Greet name={this.name}/></Box>; } } function App() { return new View().render(); }',
    html: '<div class="box">V<b title="V">V</b><p>Hi V</p></div>',
  },
  {
    name: 'await inside JSX',
    source: 'const later = (v) => Promise.resolve(v); async function Page() { return <div title={await later("t")}>{await later("a")}<Box>{await later("b")}</Box></div>; } export const page = Page();',
    rendered: 'page',
    html: '<div title="t">a<div class="box">b</div></div>',
  },
  { name: 'this in a class', source: 'class View { name = "V"; render() { return <Greet name={this.name}/>; } } function App() { return new View().render(); }', html: '<p>Hi V</p>' },
  {
    name: 'built-in For',
    source: 'function App() { return <ul><For each={["a", "b"]}>{(s, i) => <li>{i}:{s}</li>}</For></ul>; }',
    html: '<ul><li>0:a</li><li>1:b</li></ul>',
    options: { builtIns: ['For'] },
  },
  {
    name: 'built-in Show',
    source: 'function App() { return <div><Show when={ok()} fallback={<i>no</i>}><b>yes</b></Show><Show when={false} fallback={<i>no</i>}>yes</Show></div>; }',
    html: '<div><b>yes</b><i>no</i></div>',
    options: { builtIns: ['Show'] },
  },
  {
    name: 'hydration keys of components',
    source: 'function App() { return <div><Greet name="a"/>{x()}<Greet name="b"/></div>; }',
    html: '<div data-hk="0"><!--[--><p data-hk="1">Hi <!--[-->a<!--]--></p><!--]--><!--[-->X<!--]--><!--[--><p data-hk="2">Hi <!--[-->b<!--]--></p><!--]--></div>',
    options: { hydratable: true },
  },
  { name: 'prop injection', source: 'function T(props) { return <p title={props.t}>{props.t}</p>; } function App() { return <T t={evil}/>; }', html: `<p title="${evilAttribute}">${evilText}</p>`, inject: true },
  { name: 'children injection', source: 'function App() { return <Box>{evil}{[evil]}</Box>; }', html: `<div class="box">${evilText}${evilText}</div>`, inject: true },
  {
    name: 'an SVG sprite through xlink:href',
    source: 'function App() { return <svg xmlns:xlink="http://www.w3.org/1999/xlink"><use xlink:href="#i"/><use xlink:href={"#" + who()}/></svg>; }',
    html: '<svg xmlns:xlink="http://www.w3.org/1999/xlink"><use xlink:href="#i"></use><use xlink:href="#Ann"></use></svg>',
  },
  {
    name: 'listeners, directives and properties stay on the client; attr: and bool: render',
    source:
      'function App() { return <button on:click={() => 1} oncapture:focus={() => 2} use:tip={x()} prop:value={1} attr:title={who()} ' +
      'bool:disabled={ok()} bool:hidden={!ok()} bool:required>b</button>; }',
    html: '<button title="Ann" disabled required>b</button>',
  },
  {
    name: 'fragments among the children of elements and components, elements as attribute values',
    source:
      'function Card(props) { return <section>{props.icon}{props.children}</section>; }' +
      'function App() { return <div>a<><b>b</b>{x()}</>c<><>d</></><Card icon=<b>i</b>><>t<i>u</i></></Card></div>; }',
    html: '<div>a<b>b</b>Xcd<section><b>i</b>t<i>u</i></section></div>',
  },
  {
    name: 'the shorthand forms on an element with a spread',
    source: 'function App() { return <div {...attrs2()} bool:x={ok()} bool:y={!ok()} on:click={() => 1} use:tip xlink:href="#a">z</div>; }',
    html: '<div id="c" x xlink:href="#a">z</div>',
  },
];

// A small application: a list with added, toggled and removed items, and a counter component. The
// store runs its operations before rendering, as a server renders the state it has.
const application = (types) => `
${types ? 'type Item = { id: number; text: string; done: boolean };\ninterface CounterProps { label: string; count: number }' : ''}
function createStore() {
  let items${types ? ': Item[]' : ''} = [];
  let nextId = 1;
  return {
    items: () => items,
    add(text${types ? ': string' : ''}) { items = [...items, { id: nextId++, text, done: false }]; },
    toggle(id${types ? ': number' : ''}) { items = items.map((i) => (i.id === id ? { ...i, done: !i.done } : i)); },
    remove(id${types ? ': number' : ''}) { items = items.filter((i) => i.id !== id); },
  };
}
function Counter(props${types ? ': CounterProps' : ''}) {
  return <p class="counter">{props.label}: {props.count}</p>;
}
function TodoItem(props${types ? ': { item: Item; onToggle: (id: number) => void; onRemove: (id: number) => void }' : ''}) {
  return (
    <li class={props.item.done ? "done" : "open"}>
      <input type="checkbox" data-done={props.item.done} onClick={() => props.onToggle(props.item.id)} />
      <span>{props.item.text}</span>
      <button onClick={() => props.onRemove(props.item.id)}>x</button>
    </li>
  );
}
function App() {
  const store = createStore();
  store.add("milk");
  store.add("bread & butter");
  store.add("<eggs>");
  store.toggle(2);
  store.remove(1);
  return (
    <main>
      <h1>Todo</h1>
      <Counter label="Open" count={store.items().filter((i) => !i.done).length} />
      <ul>{store.items().map((item) => <TodoItem item={item} onToggle={store.toggle} onRemove={store.remove} />)}</ul>
      <Counter label="Done" count={store.items().filter((i) => i.done).length} />
    </main>
  );
}
`;

const applicationHtml =
  '<main><h1>Todo</h1><p class="counter">Open: 1</p><ul>' +
  '<li class="done"><input type="checkbox" data-done="true"><span>bread &amp; butter</span><button>x</button></li>' +
  '<li class="open"><input type="checkbox" data-done="false"><span>&lt;eggs&gt;</span><button>x</button></li>' +
  '</ul><p class="counter">Done: 1</p></main>';

export const applications = [
  { name: 'todo application (.jsx)', source: application(false), html: applicationHtml },
  { name: 'todo application (.tsx)', source: application(true), html: applicationHtml, options: { filename: 'App.tsx' } },
];
