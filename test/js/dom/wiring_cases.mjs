// Components whose generated code must reach the right nodes: every node reference is taken before
// an insert changes the element's children (the test runtime places inserted values at once), and
// walks on wide elements start from the nearest named sibling. Same form as components.mjs.
import assert from 'node:assert/strict';
import { inPage } from '../lib/browser.mjs';

const click = (selector, index = 0) => inPage((m, box, selector, index) => box.querySelectorAll(selector)[index].click(), selector, index);

const row = (n, cls) => Array.from({ length: n }, (_, i) => `<li class="${cls}">${i}</li>`).join('');

export const wiring = [
  {
    name: 'handler, attribute and ref after a component reach their own nodes',
    source:
      'export const log = []; export const [t, setT] = createSignal("a"); function pay() { log.push("pay"); }' +
      'let field; export function fieldTag() { return field.tagName; } function Badge() { return <span>new</span>; }' +
      'function App() { return <div><Badge/><button onClick={pay} title={t()}>Pay</button><input ref={field}/></div>; }',
    html: '<div><span>new</span><button title="a">Pay</button><input></div>',
    check: (m) => assert.equal(m.fieldTag(), 'INPUT'),
    steps: [
      { run: click('button'), html: '<div><span>new</span><button title="a">Pay</button><input></div>', log: ['pay'] },
      { run: click('span'), html: '<div><span>new</span><button title="a">Pay</button><input></div>', log: ['pay'] },
      { run: (m) => m.setT('b'), html: '<div><span>new</span><button title="b">Pay</button><input></div>' },
    ],
  },
  {
    name: 'two inserts before one node keep their order',
    source: 'function Comp() { return <b>c</b>; } function App() { return <div>{x()}<Comp/>text</div>; }',
    html: '<div>X<b>c</b>text</div>',
  },
  {
    name: 'an element after an insert gets its own children',
    source:
      'export const [a, setA] = createSignal("1"); export const [b, setB] = createSignal("2");' +
      'function App() { return <div>{a()}<p>{b()}</p>{x()}<i title={b()}/></div>; }',
    html: '<div>1<p>2</p>X<i title="2"></i></div>',
    steps: [
      { run: (m) => m.setA('one'), html: '<div>one<p>2</p>X<i title="2"></i></div>' },
      { run: (m) => m.setB('two'), html: '<div>one<p>two</p>X<i title="two"></i></div>' },
    ],
  },
  {
    name: 'inserts between texts and elements in one parent',
    source:
      'function C() { return <u>c</u>; } export const [n, setN] = createSignal(1);' +
      'function App() { return <p>a{n()}b<C/><i>{n()}</i>{x()}<s/>{[y(), "!"]}</p>; }',
    html: '<p>a1b<u>c</u><i>1</i>X<s></s>Y!</p>',
    steps: [{ run: (m) => m.setN(2), html: '<p>a2b<u>c</u><i>2</i>X<s></s>Y!</p>' }],
  },
  {
    name: 'a wide list reaches every sibling after an insert',
    source:
      'export const [c, setC] = createSignal("a"); function Head() { return <li>head</li>; }' +
      `function App() { return <ul><Head/>${Array.from({ length: 40 }, (_, i) => `<li class={c()}>${i}</li>`).join('')}</ul>; }`,
    html: `<ul><li>head</li>${row(40, 'a')}</ul>`,
    steps: [{ run: (m) => m.setC('b'), html: `<ul><li>head</li>${row(40, 'b')}</ul>` }],
  },
  {
    name: 'wide list with static siblings between dynamic ones',
    source:
      'export const log = []; function App() { return <ol>{x()}' +
      Array.from({ length: 12 }, (_, i) => `<li>s</li><li onClick={() => log.push(${i})}>${i}</li>`).join('') +
      '</ol>; }',
    html: `<ol>X${Array.from({ length: 12 }, (_, i) => `<li>s</li><li>${i}</li>`).join('')}</ol>`,
    steps: [
      { run: click('li', 1), html: `<ol>X${Array.from({ length: 12 }, (_, i) => `<li>s</li><li>${i}</li>`).join('')}</ol>`, log: [0] },
      { run: click('li', 23), html: `<ol>X${Array.from({ length: 12 }, (_, i) => `<li>s</li><li>${i}</li>`).join('')}</ol>`, log: [0, 11] },
    ],
  },
  {
    name: 'hydratable development walkers after an insert',
    source: 'function C() { return <em>c</em>; } function App() { return <div><C/><b>{x()}</b>t<span title={y()}>s</span></div>; }',
    options: { hydratable: true, dev: true },
    html: '<div><em>c</em><b>X</b>t<span title="Y">s</span></div>',
  },
];

const SVG = 'http://www.w3.org/2000/svg';
const MATHML = 'http://www.w3.org/1998/Math/MathML';
// Page-side: every element matching `selector` has namespace `ns` and its tag as written.
const inNamespace = (selector, ns, localName) =>
  inPage(
    (m, box, selector, ns, localName) => {
      const nodes = [...box.querySelectorAll(selector)];
      assert.ok(nodes.length > 0, `no ${selector}`);
      for (const node of nodes) {
        assert.equal(node.namespaceURI, ns, `${selector} namespace`);
        assert.equal(node.localName, localName, `${selector} tag`);
      }
    },
    selector,
    ns,
    localName,
  );

// Templates that the HTML parser would change as written: SVG and MathML roots, table parts.
export const templates = [
  {
    name: 'SVG component returning <g> keeps the SVG namespace and follows its signal',
    source:
      'export const [d, setD] = createSignal("M0 0"); function Shape() { return <g><path d={d()}/></g>; }' +
      'function App() { return <svg><Shape/></svg>; }',
    html: '<svg><g><path d="M0 0"></path></g></svg>',
    check: inNamespace('path', SVG, 'path'),
    steps: [{ run: (m) => m.setD('M1 1'), html: '<svg><g><path d="M1 1"></path></g></svg>', check: inNamespace('g', SVG, 'g') }],
  },
  {
    name: 'SVG <image> at a template root stays <image>',
    source: 'function Pic() { return <image href="a.png" width={x().length}/>; } function App() { return <svg><Pic/></svg>; }',
    html: '<svg><image href="a.png" width="1"></image></svg>',
    check: inNamespace('image', SVG, 'image'),
  },
  {
    name: 'mixed-case SVG tags at a template root',
    source: 'function Grad() { return <linearGradient id="g"><stop offset={y()}/></linearGradient>; } function App() { return <svg><defs><Grad/></defs></svg>; }',
    html: '<svg><defs><linearGradient id="g"><stop offset="Y"></stop></linearGradient></defs></svg>',
    check: inNamespace('stop', SVG, 'stop'),
  },
  {
    name: 'HTML inside foreignObject',
    source: 'function App() { return <svg><foreignObject><div title={x()}>{y()}</div></foreignObject></svg>; }',
    html: '<svg><foreignObject><div title="X">Y</div></foreignObject></svg>',
    pending: { happyDom: 'happy-dom parses HTML inside foreignObject in the SVG namespace' },
    check: inNamespace('div', 'http://www.w3.org/1999/xhtml', 'div'),
  },
  {
    name: 'MathML component returning <mrow>',
    source:
      'export const [v, setV] = createSignal("x"); function Row() { return <mrow><mi>{v()}</mi><mo>+</mo></mrow>; }' +
      'function App() { return <math><Row/></math>; }',
    html: '<math><mrow><mi>x</mi><mo>+</mo></mrow></math>',
    pending: { happyDom: 'happy-dom makes MathML elements in the HTML namespace' },
    check: inNamespace('mi', MATHML, 'mi'),
    steps: [{ run: (m) => m.setV('y'), html: '<math><mrow><mi>y</mi><mo>+</mo></mrow></math>' }],
  },
  {
    name: 'table rows rendered by a component into an explicit tbody',
    source:
      'export const [rows, setRows] = createSignal(["a"]); function Row(props) { return <tr><td>{props.t}</td><td class={props.t}/></tr>; }' +
      'function App() { return <table><tbody>{rows().map((t) => <Row t={t}/>)}</tbody></table>; }',
    html: '<table><tbody><tr><td>a</td><td class="a"></td></tr></tbody></table>',
    steps: [
      {
        run: (m) => m.setRows(['a', 'b']),
        html: '<table><tbody><tr><td>a</td><td class="a"></td></tr><tr><td>b</td><td class="b"></td></tr></tbody></table>',
      },
    ],
  },
];

// Static attribute markup: what the page ends up with is what the JSX value means.
const attribute = (selector, name, value) =>
  inPage((m, box, selector, name, value) => assert.equal(box.querySelector(selector).getAttribute(name), value), selector, name, value);

export const attributes = [
  {
    // `el.children` is read only: the attribute gives the element its content, as between the tags.
    name: 'a children attribute on native elements is their content and follows its state',
    source:
      'export const [n, setN] = createSignal(1); function App() { return <div><p children={n()}/>' +
      '<ul children={<li>{n() + 1}</li>}/><b children="a &amp; b" id="b"/><i children={n()}>kept</i><s {...{ children: "sp" }}/></div>; }',
    html: '<div><p>1</p><ul><li>2</li></ul><b id="b">a &amp; b</b><i>kept</i><s>sp</s></div>',
    steps: [{ run: (m) => m.setN(5), html: '<div><p>5</p><ul><li>6</li></ul><b id="b">a &amp; b</b><i>kept</i><s>sp</s></div>' }],
  },
  {
    name: 'entities in attribute strings are decoded once',
    source: 'function App() { return <p title="&amp;lt;b&amp;gt;" alt="x&amp;copy y" lang="&copy;&#65;" dir="a&quot;b">t</p>; }',
    html: '<p title="&amp;lt;b&amp;gt;" alt="x&amp;copy y" lang="©A" dir="a&quot;b">t</p>',
    check: attribute('p', 'title', '&lt;b&gt;'),
    steps: [{ run: attribute('p', 'alt', 'x&copy y'), html: '<p title="&amp;lt;b&amp;gt;" alt="x&amp;copy y" lang="©A" dir="a&quot;b">t</p>' }],
  },
  {
    name: 'values with form feed, vertical tab and no-break space stay whole',
    source: 'function App() { return <p title={"a\\fb"} lang={"a\\u000bb"} dir={"a\\u00a0b"} id={"a=b"}/>; }',
    html: '<p title="a\fb" lang="a\vb" dir="a\u00a0b" id="a=b"></p>',
    check: attribute('p', 'dir', 'a\u00a0b'),
  },
  {
    name: 'static false, null and undefined leave the attribute out',
    source:
      'export const log = []; function App() { return <div hidden={null} x={undefined} aria-hidden={false} data-on={false}>' +
      '<button disabled={false} onClick={() => log.push("pay")}>Pay</button><input checked={false} type="checkbox"/></div>; }',
    html: '<div aria-hidden="false" data-on="false"><button>Pay</button><input type="checkbox"></div>',
    check: inPage((m, box) => assert.equal(box.querySelector('input').checked, false)),
    steps: [{ run: click('button'), html: '<div aria-hidden="false" data-on="false"><button>Pay</button><input type="checkbox"></div>', log: ['pay'] }],
  },
  {
    name: 'a lone surrogate escape reaches the page as that code unit',
    source: 'function App() { return <p title={"s\\uD83Dt"}>{"s\\uD83Dt"}</p>; }',
    html: '<p title="s\uD83Dt">s\uD83Dt</p>',
    check: inPage((m, box) => {
      const p = box.querySelector('p');
      assert.deepEqual([...p.title].map((c) => c.charCodeAt(0)), [0x73, 0xd83d, 0x74]);
      assert.deepEqual([...p.textContent].map((c) => c.charCodeAt(0)), [0x73, 0xd83d, 0x74]);
    }),
  },
  {
    name: 'JSX text and static children mean what JSX reads',
    source: 'function App() { return <p>&copy 2024 AT&T &amp;lt; &copy;{false}{null}{true}<b>{false}</b></p>; }',
    html: '<p>&amp;copy 2024 AT&amp;T &amp;lt; ©<b></b></p>',
  },
  {
    name: 'style and script text is raw text',
    source: 'function App() { return <div><style>{".w > b { color: red } /* a & b < c */"}</style><b>x</b></div>; }',
    html: '<div><style>.w > b { color: red } /* a & b < c */</style><b>x</b></div>',
    check: inPage((m, box) => assert.equal(box.querySelector('style').textContent, '.w > b { color: red } /* a & b < c */')),
  },
];
