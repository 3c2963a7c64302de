// Components compiled in "universal" mode (and, with `dynamic`, in "dynamic" mode with a "dom" entry
// listing div, span and b), rendered on the in-memory test renderer. Each source defines `App`. The
// expected text is written by hand from the JSX: elements as `<tag name="value">...</tag>` with the
// props in the order the JSX sets them (a prop of value `true` bare, a function as `{fn}`), text
// escaped as HTML escapes it, DOM-handled elements as their HTML. `createSignal` is imported from
// the renderer module; `steps` change state and give the tree that must follow.
import assert from 'node:assert/strict';
import { createElement, insert, serialise } from '../../runtime/universal/index.mjs';

const find = (node, tag) => {
  if (node.tag === tag) return node;
  for (const child of node.children ?? []) {
    const found = find(child, tag);
    if (found) return found;
  }
  return null;
};

// Components whose state changes after the first render: what reads state follows it, what does
// not is set once.
const reactive = [
  {
    name: 'a child call follows its signal',
    source: 'export const [n, setN] = createSignal(1); function App() { return <t>Hi {n()}!</t>; }',
    text: '<t>Hi 1!</t>',
    steps: [
      { run: (m) => m.setN(2), text: '<t>Hi 2!</t>' },
      { run: (m) => m.setN('<b>'), text: '<t>Hi &lt;b&gt;!</t>' },
    ],
  },
  {
    name: 'member reads, operators and templates follow their signal',
    source:
      'export const [v, setV] = createSignal("a"); const store = { get v() { return v(); } }; ' +
      'function App() { return <t>{store.v}|{v() + "!"}|{`<${v()}>`}</t>; }',
    text: '<t>a|a!|&lt;a&gt;</t>',
    steps: [{ run: (m) => m.setV('b'), text: '<t>b|b!|&lt;b&gt;</t>' }],
  },
  {
    name: 'a dynamic prop is set again, a static one once',
    source: 'export const [t, setT] = createSignal("a"); const id = "x"; function App() { return <box id={id} title={t()} on={!t()}/>; }',
    text: '<box id="x" title="a"></box>',
    steps: [
      // `on` stays false: its effect sets nothing; `id` was set once.
      { run: (m) => m.setT('b'), text: '<box id="x" title="b"></box>', check: (m, root) => assertSets(root, 'box', 4) },
      { run: (m) => m.setT(''), text: '<box id="x" title="" on></box>', check: (m, root) => assertSets(root, 'box', 6) },
    ],
  },
  {
    name: 'a conditional child switches elements',
    source: 'export const [ok, setOk] = createSignal(true); function App() { return <p>{ok() ? <yes/> : <no/>}<end/></p>; }',
    text: '<p><yes></yes><end></end></p>',
    steps: [
      { run: (m) => m.setOk(false), text: '<p><no></no><end></end></p>' },
      { run: (m) => m.setOk(true), text: '<p><yes></yes><end></end></p>' },
    ],
  },
  {
    name: 'a mapped list grows and shrinks in place',
    source: 'export const [items, setItems] = createSignal(["a"]); function App() { return <list>[{items().map((i) => <item>{i}</item>)}]</list>; }',
    text: '<list>[<item>a</item>]</list>',
    steps: [
      { run: (m) => m.setItems(['a', 'b']), text: '<list>[<item>a</item><item>b</item>]</list>' },
      { run: (m) => m.setItems([]), text: '<list>[]</list>' },
    ],
  },
  {
    name: 'fragment items follow their signals',
    source: 'export const [a, setA] = createSignal(1); const o = { get b() { return a() * 10; } }; function App() { return <w><>{a()}-{o.b}</></w>; }',
    text: '<w>1-10</w>',
    steps: [{ run: (m) => m.setA(2), text: '<w>2-20</w>' }],
  },
  {
    name: 'a spread element follows the getters of its dynamic props',
    source: 'export const [t, setT] = createSignal("a"); const p = { k: "1" }; function App() { return <box {...p} title={t()}/>; }',
    text: '<box k="1" title="a"></box>',
    steps: [{ run: (m) => m.setT('b'), text: '<box k="1" title="b"></box>' }],
  },
  {
    name: 'a component prop read through its getter',
    source:
      'export const [n, setN] = createSignal("a"); function Name(props) { return <s title={props.name}>{props.name}</s>; } ' +
      'function App() { return <view><Name name={n()}/></view>; }',
    text: '<view><s title="a">a</s></view>',
    steps: [{ run: (m) => m.setN('b'), text: '<view><s title="b">b</s></view>' }],
  },
  {
    name: 'a handler changes state',
    source: 'export const [n, setN] = createSignal(0); function App() { return <button count={n()} onClick={() => setN(n() + 1)}>{n()}</button>; }',
    text: '<button count="0" onClick={fn}>0</button>',
    steps: [
      { run: (m, root) => find(root, 'button').props.get('onClick')(), text: '<button count="1" onClick={fn}>1</button>' },
      { run: (m, root) => find(root, 'button').props.get('onClick')(), text: '<button count="2" onClick={fn}>2</button>' },
    ],
  },
  {
    name: 'this in a class component reads the instance, and follows its state',
    source:
      'export const [theme, setTheme] = createSignal("dark"); ' +
      'class View { state = { get theme() { return theme(); } }; Row = (p) => <row t={p.t}>{p.children}</row>; ' +
      'render() { return <this.Row t={this.state.theme}>{this.state.theme}</this.Row>; } } function App() { return new View().render(); }',
    text: '<row t="dark">dark</row>',
    steps: [{ run: (m) => m.setTheme('light'), text: '<row t="light">light</row>' }],
  },
  {
    name: 'await inside JSX, in props, children and component children',
    source:
      'const later = (v) => Promise.resolve(v); function Card(props) { return <card t={props.t}>{props.children}</card>; } ' +
      'async function Page() { return <view k={await later("k")}>{await later("a")}<Card t={await later("t")}>{await later("b")}</Card></view>; } ' +
      'export const page = Page(); function App() { return <root2/>; }',
    text: '<root2></root2>',
    check: async (m) => {
      const root = createElement('root');
      insert(root, await m.page);
      assert.equal(serialise(root.children), '<view k="k">a<card t="t">b</card></view>');
    },
  },
  {
    name: 'universal and DOM elements follow one signal',
    dynamic: true,
    source: 'export const [n, setN] = createSignal(1); function App() { return <view k={n()}><span>{n()}</span>{n()}</view>; }',
    text: '<view k="1"><span>1</span>1</view>',
    steps: [{ run: (m) => m.setN(2), text: '<view k="2"><span>2</span>2</view>' }],
  },
  {
    name: 'names of the program spelled like helpers and locals',
    dynamic: true,
    source:
      'export const [n, setN] = createSignal(1); const _$createElement = "ce"; const _el$ = "el"; const _$insert2 = (v) => v + "?";' +
      'function App() { return <view a={_$createElement}><t>{_el$}</t><div>{_$insert2(n())}</div></view>; }',
    text: '<view a="ce"><t>el</t><div>1?</div></view>',
    steps: [{ run: (m) => m.setN(2), text: '<view a="ce"><t>el</t><div>2?</div></view>' }],
  },
  {
    name: 'a children attribute is the content of an element without JSX children',
    source:
      'export const [n, setN] = createSignal(1); function App() { return <t><p children={n()}/><q children="a &amp; b" k="1"/><r children={n()}>kept</r></t>; }',
    text: '<t><p>1</p><q k="1">a &amp; b</q><r>kept</r></t>',
    steps: [{ run: (m) => m.setN(2), text: '<t><p>2</p><q k="1">a &amp; b</q><r>kept</r></t>' }],
  },
];

function assertSets(root, tag, count) {
  const node = find(root, tag);
  if (node.sets !== count) throw new Error(`${tag}: ${node.sets} props set, expected ${count}`);
}

export const components = [
  ...reactive,
  {
    name: 'attributes of every kind',
    source: 'function App() { return <box id="a" hidden size={3} on={true} label="x &amp; y" title={"t" + 1}/>; }',
    text: '<box id="a" hidden size="3" on="true" label="x &amp; y" title="t1"></box>',
  },
  {
    name: 'text over several lines',
    source: 'function App() { return <col>\n  Hello\n  world\n</col>; }',
    text: '<col>Hello world</col>',
  },
  {
    name: 'nested elements in source order',
    source: 'function App() { return <a><b>1</b><c><d/></c>e</a>; }',
    text: '<a><b>1</b><c><d></d></c>e</a>',
  },
  {
    name: 'text around a value',
    source: 'const name = "Ann"; function App() { return <t>Hi {name}!</t>; }',
    text: '<t>Hi Ann!</t>',
  },
  {
    name: 'a list mapped to elements',
    source: 'const items = ["a", "b", "c"]; function App() { return <list>{items.map((i) => <item k={i}>{i}</item>)}</list>; }',
    text: '<list><item k="a">a</item><item k="b">b</item><item k="c">c</item></list>',
  },
  {
    name: 'static values become text, null and booleans included',
    source: 'function App() { return <n>{1 + 2}{"s"}{null}{true}</n>; }',
    text: '<n>3snulltrue</n>',
  },
  {
    name: 'a conditional child',
    source: 'function App() { const ok = true; return <p>{ok ? <yes/> : <no/>}</p>; }',
    text: '<p><yes></yes></p>',
  },
  {
    name: 'a returned fragment',
    source: 'function App() { return <><a/>text<b/></>; }',
    text: '<a></a>text<b></b>',
  },
  {
    name: 'a fragment child and an empty one',
    source: 'function App() { return <w><>x{1}</>{<></>}</w>; }',
    text: '<w>x1</w>',
  },
  {
    name: 'a spread child',
    source: 'const xs = [<i/>, "t"]; function App() { return <w>{...xs}</w>; }',
    text: '<w><i></i>t</w>',
  },
  {
    name: 'an event handler is a prop like any other',
    source: 'export const log = []; function App() { return <button onClick={() => log.push(1)}>go</button>; }',
    text: '<button onClick={fn}>go</button>',
    check(module, root) {
      root.children[0].props.get('onClick')();
      if (module.log.length !== 1) throw new Error('the handler did not run');
    },
  },
  {
    name: 'hoisted declarations that use each other',
    source: 'function App() { const a = <a/>; const b = <b>{a}</b>; return <c>{b}</c>; }',
    text: '<c><b><a></a></b></c>',
  },
  {
    name: 'namespaced names',
    source: 'function App() { return <svg:g xlink:href="#x"/>; }',
    text: '<svg:g xlink:href="#x"></svg:g>',
  },
  {
    name: 'a class field',
    source: 'class View { label = "L"; el = <view>{this.label}</view>; } function App() { return new View().el; }',
    text: '<view>L</view>',
  },
  {
    name: 'this in prop and children getters, and a this member as the component',
    source: 'class View { state = { theme: "dark", label: "L" }; Row = (p) => <row t={p.t}>{p.children}</row>; ' +
      'render() { return <this.Row t={this.state.theme}>{this.state.label}<i>{this.state.label}</i></this.Row>; } } ' +
      'function App() { return new View().render(); }',
    text: '<row t="dark">L<i>L</i></row>',
  },
  {
    name: 'entities in text',
    source: 'function App() { return <t>a &lt; b &amp;&amp; c&hellip;</t>; }',
    text: '<t>a &lt; b &amp;&amp; c\u2026</t>',
  },
  {
    name: 'a component with props and children',
    source: 'function Card(props) { return <card title={props.title}>{props.children}</card>; } function App() { return <Card title="T">body</Card>; }',
    text: '<card title="T">body</card>',
  },
  {
    name: 'member-access props are read when the component reads them',
    source: 'const store = { name: "a" }; function Name(props) { store.name = "b"; return <s>{props.name}</s>; } ' +
      'function App() { return <Name name={store.name}/>; }',
    text: '<s>b</s>',
  },
  {
    name: 'children of several kinds',
    source: 'function List(props) { return <ul>{props.children}</ul>; } function App() { return <List>a<li/>{"b"}<>c</></List>; }',
    text: '<ul>a<li></li>bc</ul>',
  },
  {
    name: 'a spread of a call merged with props',
    source: 'function props() { return { a: "1" }; } function V(p) { return <v a={p.a} b={p.b}/>; } function App() { return <V {...props()} b="2"/>; }',
    text: '<v a="1" b="2"></v>',
  },
  {
    name: 'a spread on a native element',
    source: 'const p = { id: "x", role: "r" }; function App() { return <box {...p} extra="1"><i/></box>; }',
    text: '<box id="x" role="r" extra="1"><i></i></box>',
  },
  {
    name: 'children from a spread when the element has none',
    source: 'const p = { children: "c" }; function App() { return <box {...p}/>; }',
    text: '<box>c</box>',
  },
  {
    name: 'a built-in component from the renderer module',
    options: { builtIns: ['Show'] },
    source: 'function App() { return <p><Show when={true}><yes/></Show><Show when={false}>no</Show></p>; }',
    text: '<p><yes></yes></p>',
  },
  {
    name: 'a component that renders DOM elements in dynamic mode',
    dynamic: true,
    source: 'function Badge(props) { return <span>{props.label}</span>; } function App() { return <view><Badge label="x"/></view>; }',
    text: '<view><span>x</span></view>',
  },
  {
    name: 'a DOM element inside a universal one',
    dynamic: true,
    source: 'function App() { return <view><div class="d">{"x"}</div></view>; }',
    text: '<view><div class="d">x</div></view>',
  },
  {
    name: 'universal and DOM siblings',
    dynamic: true,
    source: 'function App() { const n = 2; return <view>a<span>{n}</span><text>b</text></view>; }',
    text: '<view>a<span>2</span><text>b</text></view>',
  },
  {
    name: 'a DOM subtree with JSX in its expressions',
    dynamic: true,
    source: 'function App() { return <div id="top">{[1, 2].map((i) => <b>{i}</b>)}</div>; }',
    text: '<div id="top"><b>1</b><b>2</b></div>',
  },
  {
    name: 'a use: directive, namespaced props, fragments among children and an element as a value',
    source:
      'export const seen = []; function mark(node, value) { seen.push(node.tag + " " + node.props.get("id") + " " + value()); }' +
      'function Card(props) { return <card>{props.icon}</card>; }' +
      'function App() { return <box id="a" use:mark={"v"} xlink:href="#i" on:tap={mark}><>t<><leaf/></></>{"!"}<Card icon=<i/>/></box>; }',
    text: '<box id="a" xlink:href="#i" on:tap={fn}>t<leaf></leaf>!<card><i></i></card></box>',
    check: (module) => assert.deepEqual(module.seen, ['box a v']),
  },
  {
    name: 'the DOM forms on a DOM element inside a universal one',
    dynamic: true,
    source:
      'export const seen = []; function mark(node, value) { seen.push(node.tagName + " " + value()); } const flag = true;' +
      'function App() { return <view><div bool:hidden={false} bool:x={flag} use:mark>a<>b<span>c</span></></div></view>; }',
    text: '<view><div x="">ab<span>c</span></div></view>',
    check: (module) => assert.deepEqual(module.seen, ['DIV true']),
  },
];
