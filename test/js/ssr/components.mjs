// Components compiled in "ssr" mode and rendered to strings by the test runtime, with the HTML their
// JSX means. Each source defines `App`; the helpers it calls are defined in `prelude`. The expected
// HTML is written by hand from the JSX and both sides are normalised by the same DOM parser, so only
// the structure and the texts count, not the serialiser's spelling.
export const prelude = `
function x() { return "X"; }
function y() { return "Y"; }
function ok() { return true; }
function who() { return "Ann"; }
function url() { return "/u?a=1&b=2"; }
function attrs() { return { title: "T", hidden: true }; }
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
  { name: 'hydration keys', source: 'function App() { return <div><p>{x()}</p></div>; }', html: '<div data-hk="0"><p>X</p></div>', options: { hydratable: true } },
  {
    name: 'hydration keys of spread children',
    source: 'function App() { return <div>{x()}<span {...{ id: "s" }}><i/></span></div>; }',
    html: '<div data-hk="0">X<span id="s"><i data-hk="1"></i></span></div>',
    options: { hydratable: true },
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
];
