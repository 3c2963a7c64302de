// Ordinary application components, written the way application code is written (lists with .map,
// conditionals, controlled form fields, handlers with arguments, class and style toggles, SVG icons,
// tables, children and render props, refs, fragments, early returns, class methods), rendered and
// driven like a user would, with the HTML and node state each JSX means. Cases that show a known
// fault today carry `pending: { happyDom, chromium }` naming it.
import assert from 'node:assert/strict';
import { inPage } from '../lib/browser.mjs';

const click = (selector, index = 0) =>
  inPage((m, box, selector, index) => box.querySelectorAll(selector)[index].click(), selector, index);
// Types into a field as a user does: the value changes, then an input event bubbles up.
const type = (selector, text) =>
  inPage(
    (m, box, selector, text) => {
      const field = box.querySelector(selector);
      field.value = text;
      field.dispatchEvent(new (box.ownerDocument.defaultView.Event)('input', { bubbles: true }));
    },
    selector,
    text,
  );
const pick = (selector, value) =>
  inPage(
    (m, box, selector, value) => {
      const field = box.querySelector(selector);
      field.value = value;
      field.dispatchEvent(new (box.ownerDocument.defaultView.Event)('change', { bubbles: true }));
    },
    selector,
    value,
  );

const todoItem = (t) =>
  `<li class="${t.done ? 'done' : 'open'}"><input type="checkbox"> <span>${t.text}</span><button class="remove">x</button></li>`;
const todoList = (todos) => `<section><ul class="todos">${todos.map(todoItem).join('')}</ul><p>${todos.filter((t) => !t.done).length} left</p></section>`;

export const app = [
  {
    name: 'app: todo list with map, keys, checkboxes and remove buttons',
    source: `
export const [todos, setTodos] = createSignal([{ id: 1, text: "milk", done: false }, { id: 2, text: "eggs", done: true }]);
const toggle = (id) => setTodos(todos().map((t) => (t.id === id ? { ...t, done: !t.done } : t)));
const remove = (id) => setTodos(todos().filter((t) => t.id !== id));
export const checked = (box) => [...box.querySelectorAll("input")].map((i) => i.checked);
function App() {
  return (
    <section>
      <ul class="todos">
        {todos().map((todo) => (
          <li class={todo.done ? "done" : "open"}>
            <input type="checkbox" checked={todo.done} onChange={() => toggle(todo.id)} />{" "}
            <span>{todo.text}</span>
            <button class="remove" onClick={[remove, todo.id]}>x</button>
          </li>
        ))}
      </ul>
      <p>{todos().filter((t) => !t.done).length} left</p>
    </section>
  );
}`,
    html: todoList([{ text: 'milk', done: false }, { text: 'eggs', done: true }]),
    check: (m, box) => assert.deepEqual(m.checked(box), [false, true]),
    steps: [
      {
        run: click('input', 0),
        html: todoList([{ text: 'milk', done: true }, { text: 'eggs', done: true }]),
        check: (m, box) => assert.deepEqual(m.checked(box), [true, true]),
      },
      { run: click('.remove', 1), html: todoList([{ text: 'milk', done: true }]) },
      {
        run: (m) => m.setTodos([...m.todos(), { id: 3, text: 'tea', done: false }]),
        html: todoList([{ text: 'milk', done: true }, { text: 'tea', done: false }]),
        check: (m, box) => assert.deepEqual(m.checked(box), [true, false]),
      },
    ],
  },
  {
    name: 'app: key on a list item is not a DOM attribute',
    source: `
const people = [{ id: "a1", name: "Ann" }, { id: "b2", name: "Bob" }];
function App() { return <ol>{people.map((p) => <li key={p.id}>{p.name}</li>)}</ol>; }`,
    html: '<ol><li>Ann</li><li>Bob</li></ol>',
    pending: {
      happyDom: 'key on a native element is set as a DOM attribute key="a1"',
      chromium: 'key on a native element is set as a DOM attribute key="a1"',
    },
  },
  {
    name: 'app: selectable list with a class object and a handler with an argument',
    source: `
export const [selected, setSelected] = createSignal("b");
const items = ["a", "b", "c"];
function App() {
  return (
    <ul>
      {items.map((item) => (
        <li class={{ item: true, selected: selected() === item }} onClick={() => setSelected(item)}>{item}</li>
      ))}
    </ul>
  );
}`,
    html: '<ul><li class="item">a</li><li class="item selected">b</li><li class="item">c</li></ul>',
    steps: [
      { run: click('li', 2), html: '<ul><li class="item">a</li><li class="item">b</li><li class="item selected">c</li></ul>' },
      { run: (m) => m.setSelected(null), html: '<ul><li class="item">a</li><li class="item">b</li><li class="item">c</li></ul>' },
    ],
  },
  {
    name: 'app: template literal class name and style object with a ternary',
    source: `
export const [kind, setKind] = createSignal("primary");
export const [active, setActive] = createSignal(false);
function App() {
  return (
    <button
      class={\`btn btn-\${kind()} \${active() ? "active" : ""}\`.trim()}
      style={{ color: active() ? "red" : "gray", "font-weight": "bold" }}
      onClick={() => setActive(!active())}
    >
      Go
    </button>
  );
}`,
    html: '<button style="font-weight: bold; color: gray;" class="btn btn-primary">Go</button>',
    steps: [
      { run: click('button'), html: '<button style="font-weight: bold; color: red;" class="btn btn-primary active">Go</button>' },
      { run: (m) => m.setKind('danger'), html: '<button style="font-weight: bold; color: red;" class="btn btn-danger active">Go</button>' },
    ],
  },
  {
    name: 'app: controlled text input and a greeting that follows it',
    source: `
export const [name, setName] = createSignal("Ann");
export const fieldValue = (box) => box.querySelector("input").value;
function App() {
  return (
    <form onSubmit={(e) => e.preventDefault()}>
      <label for="name">Name</label>
      <input id="name" value={name()} onInput={(e) => setName(e.target.value)} />
      <p>Hello, {name()}!</p>
    </form>
  );
}`,
    html: '<form><label for="name">Name</label><input id="name"><p>Hello, Ann!</p></form>',
    check: (m, box) => assert.equal(m.fieldValue(box), 'Ann'),
    steps: [
      { run: type('input', 'Bob'), html: '<form><label for="name">Name</label><input id="name"><p>Hello, Bob!</p></form>' },
      {
        run: (m) => m.setName('Cy'),
        html: '<form><label for="name">Name</label><input id="name"><p>Hello, Cy!</p></form>',
        check: (m, box) => assert.equal(m.fieldValue(box), 'Cy'),
      },
    ],
  },
  {
    name: 'app: select whose options come from a list, value from a signal',
    source: `
export const [size, setSize] = createSignal("m");
const sizes = ["s", "m", "l"];
export const shownValue = (box) => box.querySelector("select").value;
function App() {
  return (
    <div>
      <select value={size()} onChange={(e) => setSize(e.target.value)}>
        {sizes.map((s) => <option value={s}>{s.toUpperCase()}</option>)}
      </select>
      <span>{size()}</span>
    </div>
  );
}`,
    html: '<div><select><option value="s">S</option><option value="m">M</option><option value="l">L</option></select><span>m</span></div>',
    check: (m, box) => assert.equal(m.shownValue(box), 'm'),
    steps: [
      { run: (m) => m.setSize('l'), html: '<div><select><option value="s">S</option><option value="m">M</option><option value="l">L</option></select><span>l</span></div>', check: (m, box) => assert.equal(m.shownValue(box), 'l') },
      { run: pick('select', 's'), html: '<div><select><option value="s">S</option><option value="m">M</option><option value="l">L</option></select><span>s</span></div>' },
    ],
  },
  {
    name: 'app: select with static options and a textarea bound to signals',
    source: `
export const [size, setSize] = createSignal("m");
export const [note, setNote] = createSignal("first");
export const values = (box) => [box.querySelector("select").value, box.querySelector("textarea").value, box.querySelector(".fixed").value];
function App() {
  return (
    <div>
      <select value={size()}><option value="s">S</option><option value="m">M</option></select>
      <textarea value={note()} onInput={(e) => setNote(e.target.value)} />
      <select class="fixed" value="b &amp; c"><option>a</option><option>b &amp; c</option></select>
    </div>
  );
}`,
    html: '<div><select><option value="s">S</option><option value="m">M</option></select><textarea></textarea><select class="fixed"><option>a</option><option>b &amp; c</option></select></div>',
    check: (m, box) => assert.deepEqual(m.values(box), ['m', 'first', 'b & c']),
    steps: [
      { run: (m) => { m.setSize('s'); m.setNote('second'); }, html: '<div><select><option value="s">S</option><option value="m">M</option></select><textarea></textarea><select class="fixed"><option>a</option><option>b &amp; c</option></select></div>', check: (m, box) => assert.deepEqual(m.values(box), ['s', 'second', 'b & c']) },
    ],
  },
  {
    name: 'app: counter with conditional rendering by ternary and &&',
    source: `
export const [count, setCount] = createSignal(0);
function App() {
  return (
    <div class="counter">
      <button onClick={() => setCount((c) => c + 1)}>+</button>
      {count() === 0 ? <em>none yet</em> : <strong>{count()} clicks</strong>}
      {count() > 2 && <span class="badge">many</span>}
    </div>
  );
}`,
    html: '<div class="counter"><button>+</button><em>none yet</em></div>',
    steps: [
      { run: click('button'), html: '<div class="counter"><button>+</button><strong>1 clicks</strong></div>' },
      { run: (m) => m.setCount(3), html: '<div class="counter"><button>+</button><strong>3 clicks</strong><span class="badge">many</span></div>' },
      { run: (m) => m.setCount(0), html: '<div class="counter"><button>+</button><em>none yet</em></div>' },
    ],
  },
  {
    name: 'app: SVG icon component with props, inside a button',
    source: `
function Icon(props) {
  return (
    <svg class="icon" width={props.size} height={props.size} viewBox="0 0 24 24">
      <path d={props.d} fill="none" stroke="currentColor" />
    </svg>
  );
}
export const spaces = (box) => [...box.querySelectorAll("svg, path")].map((n) => n.namespaceURI);
function App() { return <button><Icon size={16} d="M4 12h16" /> Save</button>; }`,
    html: '<button><svg class="icon" viewBox="0 0 24 24" width="16" height="16"><path fill="none" stroke="currentColor" d="M4 12h16"></path></svg> Save</button>',
    check: (m, box) => assert.deepEqual(m.spaces(box), ['http://www.w3.org/2000/svg', 'http://www.w3.org/2000/svg']),
  },
  {
    name: 'app: SVG shape components placed inside an svg',
    source: `
function Dot(props) { return <circle cx={props.x} cy="5" r="2" />; }
function Bars() { return <><rect width="2" height="4" /><rect x="3" width="2" height="6" /></>; }
export const spaces = (box) => [...box.querySelectorAll("circle, rect")].map((n) => n.namespaceURI);
function App() { return <svg viewBox="0 0 10 10"><Dot x={1} /><Bars /></svg>; }`,
    html: '<svg viewBox="0 0 10 10"><circle cy="5" r="2" cx="1"></circle><rect width="2" height="4"></rect><rect x="3" width="2" height="6"></rect></svg>',
    check: (m, box) => assert.deepEqual(m.spaces(box), Array(3).fill('http://www.w3.org/2000/svg')),
  },
  {
    name: 'app: table with a header and rows mapped from data',
    source: `
export const [rows, setRows] = createSignal([{ name: "Ann", age: 31 }, { name: "Bob", age: 27 }]);
function App() {
  return (
    <table class="people">
      <thead><tr><th>Name</th><th>Age</th></tr></thead>
      <tbody>
        {rows().map((r) => (
          <tr class={r.age > 30 ? "senior" : undefined}>
            <td>{r.name}</td>
            <td>{r.age}</td>
          </tr>
        ))}
      </tbody>
      <tfoot><tr><td colSpan={2}>{rows().length} people</td></tr></tfoot>
    </table>
  );
}`,
    html:
      '<table class="people"><thead><tr><th>Name</th><th>Age</th></tr></thead><tbody><tr class="senior"><td>Ann</td><td>31</td></tr><tr><td>Bob</td><td>27</td></tr></tbody><tfoot><tr><td colspan="2">2 people</td></tr></tfoot></table>',
    steps: [
      {
        run: (m) => m.setRows([{ name: 'Cy', age: 40 }]),
        html: '<table class="people"><thead><tr><th>Name</th><th>Age</th></tr></thead><tbody><tr class="senior"><td>Cy</td><td>40</td></tr></tbody><tfoot><tr><td colspan="2">1 people</td></tr></tfoot></table>',
      },
    ],
  },
  {
    name: 'app: layout components passing children and a render prop',
    source: `
export const [user, setUser] = createSignal({ name: "Ann", tags: ["a", "b"] });
function Card(props) {
  return (
    <section class="card">
      <h2>{props.title}</h2>
      <div class="body">{props.children}</div>
    </section>
  );
}
function List(props) { return <ul>{props.items.map((item, i) => props.renderItem(item, i))}</ul>; }
function App() {
  return (
    <Card title={"User " + user().name}>
      <List items={user().tags} renderItem={(tag, i) => <li data-index={i}>#{tag}</li>} />
    </Card>
  );
}`,
    html: '<section class="card"><h2>User Ann</h2><div class="body"><ul><li data-index="0">#a</li><li data-index="1">#b</li></ul></div></section>',
    steps: [
      { run: (m) => m.setUser({ name: 'Bob', tags: ['c'] }), html: '<section class="card"><h2>User Bob</h2><div class="body"><ul><li data-index="0">#c</li></ul></div></section>' },
    ],
  },
  {
    name: 'app: refs to focus a field and to measure a box',
    source: `
let field;
export const seen = [];
function App() {
  return (
    <div>
      <input ref={field} placeholder="search" />
      <button onClick={() => field.focus()}>Focus</button>
      <p ref={(el) => seen.push(el.tagName)}>box</p>
    </div>
  );
}
export const focused = (box) => box.ownerDocument.activeElement === box.querySelector("input");`,
    html: '<div><input placeholder="search"><button>Focus</button><p>box</p></div>',
    check: (m) => assert.deepEqual(m.seen, ['P']),
    steps: [{ run: click('button'), html: '<div><input placeholder="search"><button>Focus</button><p>box</p></div>', check: (m, box) => assert.equal(m.focused(box), true) }],
  },
  {
    name: 'app: components returning fragments inside a description list',
    source: `
const facts = [["Name", "Ann"], ["Role", "Admin"]];
function Fact(props) { return <><dt>{props.term}</dt><dd>{props.children}</dd></>; }
function App() { return <dl>{facts.map(([term, value]) => <Fact term={term}>{value}</Fact>)}</dl>; }`,
    html: '<dl><dt>Name</dt><dd>Ann</dd><dt>Role</dt><dd>Admin</dd></dl>',
  },
  {
    name: 'app: early returns in a component',
    source: `
function Greeting(props) {
  if (!props.user) return <p class="muted">Please sign in</p>;
  if (props.user.admin) return <p class="admin">Welcome back, {props.user.name} (admin)</p>;
  return <p>Welcome back, {props.user.name}</p>;
}
function App() {
  return (
    <div>
      <Greeting />
      <Greeting user={{ name: "Ann", admin: true }} />
      <Greeting user={{ name: "Bob" }} />
    </div>
  );
}`,
    html: '<div><p class="muted">Please sign in</p><p class="admin">Welcome back, Ann (admin)</p><p>Welcome back, Bob</p></div>',
  },
  {
    name: 'app: a widget class whose methods render JSX and handle clicks',
    source: `
export const [open, setOpen] = createSignal(false);
class Menu {
  constructor(title, entries) { this.title = title; this.entries = entries; }
  item(entry) { return <li onClick={() => this.choose(entry)}>{entry}</li>; }
  choose(entry) { this.chosen = entry; setOpen(false); }
  render() {
    return (
      <nav class={open() ? "menu open" : "menu"}>
        <button onClick={() => setOpen(!open())}>{this.title}</button>
        {open() && <ul>{this.entries.map((e) => this.item(e))}</ul>}
      </nav>
    );
  }
}
export const menu = new Menu("File", ["New", "Open"]);
function App() { return menu.render(); }`,
    html: '<nav class="menu"><button>File</button></nav>',
    steps: [
      { run: click('button'), html: '<nav class="menu open"><button>File</button><ul><li>New</li><li>Open</li></ul></nav>' },
      { run: click('li', 1), html: '<nav class="menu"><button>File</button></nav>', check: (m) => assert.equal(m.menu.chosen, 'Open') },
    ],
  },
  {
    name: 'app: optional chaining and nullish defaults in attributes and text',
    source: `
export const [user, setUser] = createSignal(null);
function App() {
  return (
    <a class="profile" href={user()?.links?.home} title={user()?.name ?? "anonymous"}>
      {user()?.name ?? "Guest"}
    </a>
  );
}`,
    html: '<a class="profile" title="anonymous">Guest</a>',
    steps: [
      { run: (m) => m.setUser({ name: 'Ann', links: { home: '/ann' } }), html: '<a class="profile" title="Ann" href="/ann">Ann</a>' },
      { run: (m) => m.setUser({ name: 'Bob' }), html: '<a class="profile" title="Bob">Bob</a>' },
    ],
  },
  {
    name: 'app: tabs with aria state, disabled buttons and dynamic innerHTML',
    source: `
export const [tab, setTab] = createSignal("one");
const tabs = [{ id: "one", label: "One", body: "<b>first</b>" }, { id: "two", label: "Two", body: "<i>second</i>" }, { id: "off", label: "Off", locked: true }];
function App() {
  return (
    <div class="tabs">
      <div role="tablist">
        {tabs.map((t) => (
          <button role="tab" aria-selected={tab() === t.id ? "true" : "false"} disabled={t.locked} onClick={[setTab, t.id]}>{t.label}</button>
        ))}
      </div>
      <div role="tabpanel" innerHTML={tabs.find((t) => t.id === tab()).body} />
    </div>
  );
}`,
    html:
      '<div class="tabs"><div role="tablist"><button role="tab" aria-selected="true">One</button><button role="tab" aria-selected="false">Two</button><button role="tab" aria-selected="false" disabled="">Off</button></div><div role="tabpanel"><b>first</b></div></div>',
    steps: [
      {
        run: click('button', 1),
        html: '<div class="tabs"><div role="tablist"><button role="tab" aria-selected="false">One</button><button role="tab" aria-selected="true">Two</button><button role="tab" aria-selected="false" disabled="">Off</button></div><div role="tabpanel"><i>second</i></div></div>',
      },
      {
        run: click('button', 2),
        html: '<div class="tabs"><div role="tablist"><button role="tab" aria-selected="false">One</button><button role="tab" aria-selected="true">Two</button><button role="tab" aria-selected="false" disabled="">Off</button></div><div role="tabpanel"><i>second</i></div></div>',
      },
    ],
  },
  {
    name: 'app: checkbox group and a radio group bound to state',
    source: `
export const [picked, setPicked] = createSignal(["b"]);
export const [plan, setPlan] = createSignal("pro");
const flip = (v) => setPicked(picked().includes(v) ? picked().filter((p) => p !== v) : [...picked(), v]);
export const state = (box) => [...box.querySelectorAll("input")].map((i) => i.checked);
function App() {
  return (
    <fieldset>
      {["a", "b"].map((v) => <label><input type="checkbox" checked={picked().includes(v)} onClick={() => flip(v)} />{v}</label>)}
      {["free", "pro"].map((p) => <label><input type="radio" name="plan" value={p} checked={plan() === p} onChange={() => setPlan(p)} />{p}</label>)}
      <output>{picked().join(",")}/{plan()}</output>
    </fieldset>
  );
}`,
    html: '<fieldset><label><input type="checkbox">a</label><label><input type="checkbox">b</label><label><input type="radio" name="plan" value="free">free</label><label><input type="radio" name="plan" value="pro">pro</label><output>b/pro</output></fieldset>',
    check: (m, box) => assert.deepEqual(m.state(box), [false, true, false, true]),
    steps: [
      {
        run: click('input', 0),
        html: '<fieldset><label><input type="checkbox">a</label><label><input type="checkbox">b</label><label><input type="radio" name="plan" value="free">free</label><label><input type="radio" name="plan" value="pro">pro</label><output>b,a/pro</output></fieldset>',
        check: (m, box) => assert.deepEqual(m.state(box), [true, true, false, true]),
      },
      {
        run: (m) => m.setPlan('free'),
        html: '<fieldset><label><input type="checkbox">a</label><label><input type="checkbox">b</label><label><input type="radio" name="plan" value="free">free</label><label><input type="radio" name="plan" value="pro">pro</label><output>b,a/free</output></fieldset>',
        check: (m, box) => assert.deepEqual(m.state(box), [true, true, true, false]),
      },
    ],
  },
  {
    name: 'app: a .tsx form whose refs are written with non-null and as',
    options: { filename: 'search_form.tsx' },
    source: `
type Query = { text: string };
let field!: HTMLInputElement;
let list: HTMLUListElement | undefined;
export const refs = () => [field?.tagName, list?.tagName];
function App() {
  const query: Query = { text: "tea" };
  return (
    <form>
      <input ref={field!} value={query.text as string} />
      <ul ref={list as HTMLUListElement}>{[1, 2].map((n: number) => <li>{n satisfies number}</li>)}</ul>
    </form>
  );
}`,
    html: '<form><input><ul><li>1</li><li>2</li></ul></form>',
    check: (m) => assert.deepEqual(m.refs(), ['INPUT', 'UL']),
  },
  {
    name: 'app: markup written with className, as React code writes it',
    source: `
export const [wide, setWide] = createSignal(false);
function App() {
  return (
    <div className="layout">
      <aside className={wide() ? "side wide" : "side"}>menu</aside>
      <main className={"content"}>body</main>
    </div>
  );
}`,
    html: '<div class="layout"><aside class="side">menu</aside><main class="content">body</main></div>',
    steps: [{ run: (m) => m.setWide(true), html: '<div class="layout"><aside class="side wide">menu</aside><main class="content">body</main></div>' }],
  },
  {
    name: 'app: uncontrolled fields with defaultValue and defaultChecked',
    source: `
export const fields = (box) => [box.querySelector("input[name=q]").value, box.querySelector("input[type=checkbox]").checked, box.querySelector("select").value];
function App() {
  return (
    <form>
      <input name="q" defaultValue="tea" />
      <input type="checkbox" defaultChecked />
      <select><option>a</option><option defaultSelected>b</option></select>
    </form>
  );
}`,
    html: '<form><input name="q" value="tea"><input type="checkbox" checked=""><select><option>a</option><option selected="">b</option></select></form>',
    check: (m, box) => assert.deepEqual(m.fields(box), ['tea', true, 'b']),
    pending: { happyDom: "happy-dom's option.defaultSelected does not set the selected attribute" },
  },
];
