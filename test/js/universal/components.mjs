// Components compiled in "universal" mode (and, with `dynamic`, in "dynamic" mode with a "dom" entry
// listing div, span and b), rendered on the in-memory test renderer. Each source defines `App`. The
// expected text is written by hand from the JSX: elements as `<tag name="value">...</tag>` with the
// props in the order the JSX sets them (a prop of value `true` bare, a function as `{fn}`), text
// escaped as HTML escapes it, DOM-handled elements as their HTML.
import assert from 'node:assert/strict';

export const components = [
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
