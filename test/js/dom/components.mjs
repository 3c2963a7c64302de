// Components rendered by the "dom" runtime, with the HTML their JSX means. Each source defines
// `App`; the helpers it calls (`x()`, `y()`, ...) are defined in `prelude` below. The expected HTML is
// written by hand from the JSX and normalised by the same DOM parser before comparison, so only the
// structure counts, not the serialiser's spelling.
export const prelude = `
function x() { return "X"; }
function y() { return "Y"; }
function ok() { return true; }
function parts() { return ["a", "b"]; }
function who() { return "Ann"; }
`;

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
];
