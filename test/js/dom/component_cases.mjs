// Components, props, children, fragments and refs rendered by the "dom" runtime. Each source
// defines `App` (the harness in render.test.mjs imports `createSignal` and the shared prelude). The
// expected HTML is written by hand from the JSX; `steps` change state and give the HTML after.
import assert from 'node:assert/strict';
import { inPage } from '../lib/browser.mjs';

const click = (selector) => inPage((m, box, selector) => box.querySelector(selector).click(), selector);

export const components = [
  {
    name: 'component with static props',
    source: 'function Hello(props) { return <p>Hi {props.name}, {props.n}</p>; } function App() { return <Hello name="Ann" n={3}/>; }',
    html: '<p>Hi Ann, 3</p>',
  },
  {
    name: 'string prop with an entity and a boolean prop',
    source: 'function T(props) { return <i title={props.t}>{String(props.on)}</i>; } function App() { return <T t="a &amp; b" on/>; }',
    html: '<i title="a &amp; b">true</i>',
  },
  {
    name: 'quoted prop key',
    source: 'function L(props) { return <span aria-label={props["aria-label"]}>x</span>; } function App() { return <L aria-label="lbl"/>; }',
    html: '<span aria-label="lbl">x</span>',
  },
  {
    name: 'props read through getters stay reactive',
    source:
      'export const [count, setCount] = createSignal(1);' +
      'function Show(props) { return <b>{props.value}</b>; } function App() { return <Show value={count()}/>; }',
    html: '<b>1</b>',
    steps: [
      { run: (m) => m.setCount(2), html: '<b>2</b>' },
      { run: (m) => m.setCount(7), html: '<b>7</b>' },
    ],
  },
  {
    name: 'a static-marked prop is read once',
    source:
      'export const [count, setCount] = createSignal(1);' +
      'function Show(props) { return <b>{props.value}</b>; } function App() { return <Show value={/* @static */ count()}/>; }',
    html: '<b>1</b>',
    steps: [{ run: (m) => m.setCount(2), html: '<b>1</b>' }],
  },
  {
    name: 'member access prop follows its object',
    source:
      'export const [user, setUser] = createSignal({ name: "Ann" });' +
      'function Name(props) { return <em>{props.name}</em>; } function App() { return <Name name={user().name}/>; }',
    html: '<em>Ann</em>',
    steps: [{ run: (m) => m.setUser({ name: 'Bob' }), html: '<em>Bob</em>' }],
  },
  {
    name: 'text children render in place',
    source: 'function Box(props) { return <div class="box">{props.children}</div>; } function App() { return <Box>Hello &amp; bye</Box>; }',
    html: '<div class="box">Hello &amp; bye</div>',
  },
  {
    name: 'element children render in place',
    source: 'function Box(props) { return <section>{props.children}</section>; } function App() { return <Box><p>a</p></Box>; }',
    html: '<section><p>a</p></section>',
  },
  {
    name: 'a list of children with an element and a dynamic item',
    source:
      'export const [n, setN] = createSignal(1);' +
      'function Box(props) { return <div>{props.children}</div>; } function App() { return <Box>a<b>B</b>{n()}</Box>; }',
    html: '<div>a<b>B</b>1</div>',
    steps: [{ run: (m) => m.setN(2), html: '<div>a<b>B</b>2</div>' }],
  },
  {
    name: 'element child with its own insert',
    source: 'function Box(props) { return <div>{props.children}</div>; } function App() { return <Box><p>{x()}!</p></Box>; }',
    html: '<div><p>X!</p></div>',
  },
  {
    name: 'nested components',
    source:
      'function Inner(props) { return <i>{props.t}</i>; } function Outer(props) { return <div>{props.children}</div>; }' +
      'function App() { return <Outer><Inner t="in"/></Outer>; }',
    html: '<div><i>in</i></div>',
  },
  {
    name: 'component among native children',
    source: 'function Tag(props) { return <b>{props.t}</b>; } function App() { return <p>a<Tag t="T"/><i>c</i></p>; }',
    html: '<p>a<b>T</b><i>c</i></p>',
  },
  {
    name: 'component between two texts keeps the texts apart',
    source: 'function Tag(props) { return <b>{props.t}</b>; } function App() { return <p>a<Tag t="T"/>c{...[1]}d</p>; }',
    html: '<p>a<b>T</b>c1d</p>',
  },
  {
    name: 'mergeProps keeps later sources winning',
    source:
      'const base = { a: "base", b: "base" }; function Two(props) { return <p>{props.a}-{props.b}-{props.c}</p>; }' +
      'function App() { return <Two a="first" {...base} b="last" c="c"/>; }',
    html: '<p>base-last-c</p>',
  },
  {
    name: 'spread of a call is merged and read lazily',
    source:
      'export const [p, setP] = createSignal({ t: "one" }); function S(props) { return <u>{props.t}</u>; }' +
      'function App() { return <S {...p()}/>; }',
    html: '<u>one</u>',
    steps: [{ run: (m) => m.setP({ t: 'two' }), html: '<u>two</u>' }],
  },
  {
    name: 'member component name',
    source: 'const ui = { Tag(props) { return <kbd>{props.k}</kbd>; } }; function App() { return <ui.Tag k="K"/>; }',
    html: '<kbd>K</kbd>',
  },
  {
    name: 'refs receive the node',
    source:
      'let el; export function tag() { return el.tagName; }' +
      'function App() { return <div><span ref={el}>s</span></div>; }',
    html: '<div><span>s</span></div>',
    check: (m) => assert.equal(m.tag(), 'SPAN'),
  },
  {
    name: 'callback ref on a native element',
    source: 'export const seen = []; function App() { return <ul ref={(node) => seen.push(node.tagName)}><li>1</li></ul>; }',
    html: '<ul><li>1</li></ul>',
    check: (m) => assert.deepEqual(m.seen, ['UL']),
  },
  {
    name: 'component ref forwarded to an element',
    source:
      'export const box = {}; function Field(props) { return <input ref={props.ref}/>; }' +
      'function App() { return <Field ref={box.input}/>; }',
    html: '<input>',
    check: (m) => assert.equal(m.box.input.tagName, 'INPUT'),
  },
  {
    name: 'component ref from a call',
    source:
      'export const seen = []; function makeRef() { return (node) => seen.push(node.id); }' +
      'function Field(props) { return <p id="f" ref={props.ref}/>; } function App() { return <Field ref={makeRef()}/>; }',
    html: '<p id="f"></p>',
    check: (m) => assert.deepEqual(m.seen, ['f']),
  },
  {
    name: 'fragments return arrays that insert renders',
    source: 'function Pair() { return <><b>1</b>two{x()}</>; } function App() { return <div><Pair/></div>; }',
    html: '<div><b>1</b>twoX</div>',
  },
  {
    name: 'nested and empty fragments',
    source: 'function App() { return <div>{<><>a</><></><>b{y()}</></>}</div>; }',
    html: '<div>abY</div>',
  },
  {
    name: 'fragment item read through its memo',
    source: 'const [t] = createSignal("a"); function App() { return <p>{<>[{t()}]</>}</p>; }',
    html: '<p>[a]</p>',
  },
  {
    name: 'this inside props in a class method',
    source:
      'function Show(props) { return <b>{props.v}</b>; }' +
      'class View { constructor() { this.v = "self"; } render() { return <Show v={this.v}/>; } }' +
      'function App() { return new View().render(); }',
    html: '<b>self</b>',
  },
  {
    name: 'conditional prop switches branches',
    source:
      'export const [on, setOn] = createSignal(true); function Show(props) { return <p>{props.v}</p>; }' +
      'function App() { return <Show v={on() ? "yes" : "no"}/>; }',
    html: '<p>yes</p>',
    steps: [{ run: (m) => m.setOn(false), html: '<p>no</p>' }],
  },
  {
    name: 'counter component with a click handler',
    source:
      'function Counter(props) { const [n, setN] = createSignal(props.start); return <button onClick={() => setN(n() + 1)}>{props.label}: {n()}</button>; }' +
      'function App() { return <Counter label="n" start={5}/>; }',
    html: '<button>n: 5</button>',
    steps: [{ run: click('button'), html: '<button>n: 6</button>' }],
  },
];
