// Components written with the shorthand forms of JSX: namespaced attributes, `on:` and `oncapture:`
// listeners, `use:` directives, `attr:` and `bool:`, fragments among children, elements written as
// attribute values. Same form as components.mjs.
import assert from 'node:assert/strict';
import { inPage } from '../lib/browser.mjs';

const XLINK = 'http://www.w3.org/1999/xlink';
const SVG = 'http://www.w3.org/2000/svg';

const click = (selector) => inPage((m, box, selector) => box.querySelector(selector).click(), selector);
const dispatch = (selector, type) => inPage((m, box, selector, type) => box.querySelector(selector).dispatchEvent(new box.ownerDocument.defaultView.Event(type)), selector, type);

export const surface = [
  {
    name: 'an SVG sprite through xlink:href keeps its namespaces',
    source:
      'function App() { return <svg xmlns:xlink="http://www.w3.org/1999/xlink"><defs><symbol id="i"><circle r="1"/></symbol></defs>' +
      '<use xlink:href="#i"/><use xlink:href={"#" + who()}/></svg>; }',
    html:
      '<svg xmlns:xlink="http://www.w3.org/1999/xlink"><defs><symbol id="i"><circle r="1"></circle></symbol></defs>' +
      '<use xlink:href="#i"></use><use xlink:href="#Ann"></use></svg>',
    check: inPage(
      (m, box, XLINK, SVG) => {
        const [written, set] = box.querySelectorAll('use');
        assert.equal(written.namespaceURI, SVG);
        assert.equal(written.getAttributeNS(XLINK, 'href'), '#i');
        assert.equal(set.getAttributeNS(XLINK, 'href'), '#Ann');
        assert.equal(box.querySelector('svg').getAttribute('xmlns:xlink'), XLINK);
      },
      XLINK,
      SVG,
    ),
  },
  {
    name: 'a namespaced attribute that reads state follows it: the sprite switches icons',
    source:
      'export const [icon, setIcon] = createSignal("#a"); function App() { return <svg><use xlink:href={icon()}/></svg>; }',
    html: '<svg><use xlink:href="#a"></use></svg>',
    check: inPage((m, box, XLINK) => assert.equal(box.querySelector('use').getAttributeNS(XLINK, 'href'), '#a'), XLINK),
    steps: [
      { run: (m) => m.setIcon('#b'), html: '<svg><use xlink:href="#b"></use></svg>' },
      { run: (m) => m.setIcon('#c'), html: '<svg><use xlink:href="#c"></use></svg>' },
    ],
  },
  {
    name: 'on: and oncapture: listeners fire once, in their phase, for the event named as written',
    source:
      'export const log = []; function App() { return <div oncapture:click={() => log.push("capture")} on:click={() => log.push("bubble")}>' +
      '<button on:click={() => log.push("target")} on:Custom={() => log.push("Custom")}>b</button></div>; }',
    html: '<div><button>b</button></div>',
    steps: [
      { run: click('button'), html: '<div><button>b</button></div>', log: ['capture', 'target', 'bubble'] },
      { run: dispatch('button', 'custom'), html: '<div><button>b</button></div>', log: ['capture', 'target', 'bubble'] },
      { run: dispatch('button', 'Custom'), html: '<div><button>b</button></div>', log: ['capture', 'target', 'bubble', 'Custom'] },
    ],
  },
  {
    name: 'a use: directive gets the element, after its attributes, and reads the current value',
    source:
      'export const [tip, setTip] = createSignal("hello"); export const log = []; let read;' +
      'function tooltip(el, value) { read = value; log.push(el.tagName + " " + el.getAttribute("title") + " " + value()); }' +
      'function mark(el, value) { log.push("mark " + value()); }' +
      'export function current() { return read(); }' +
      'function App() { return <p use:tooltip={tip()} title={x()} use:mark><b>{y()}</b></p>; }',
    html: '<p title="X"><b>Y</b></p>',
    check: (m) => assert.deepEqual(m.log, ['P X hello', 'mark true']),
    steps: [{ run: (m) => m.setTip('bye'), html: '<p title="X"><b>Y</b></p>', check: (m) => assert.equal(m.current(), 'bye') }],
  },
  {
    name: 'bool: toggles its attribute and attr: is always an attribute',
    source:
      'export const [on, setOn] = createSignal(true);' +
      'function App() { return <input bool:disabled={on()} bool:required bool:hidden={false} attr:value="v" attr:title={who()}/>; }',
    html: '<input required="" value="v" disabled="" title="Ann">',
    check: (m, box) => assert.equal(box.querySelector('input').value, 'v'),
    steps: [
      { run: (m) => m.setOn(false), html: '<input required="" value="v" title="Ann">' },
      { run: (m) => m.setOn(true), html: '<input required="" value="v" title="Ann" disabled="">' },
    ],
  },
  {
    name: 'fragments inside elements render their children in place',
    source:
      'export const [n, setN] = createSignal(1); function Item() { return <i>c</i>; }' +
      'function App() { return <div>a<><span>b{n()}</span><Item/></>c<>{x()}<>d<></></></>{...[<u>e</u>]}<s/></div>; }',
    html: '<div>a<span>b1</span><i>c</i>cXd<u>e</u><s></s></div>',
    steps: [{ run: (m) => m.setN(2), html: '<div>a<span>b2</span><i>c</i>cXd<u>e</u><s></s></div>' }],
  },
  {
    name: 'fragments among component children and elements as attribute values',
    source:
      'function Card(props) { return <section>{props.icon}<p>{props.children}</p></section>; }' +
      'function App() { return <div><Card icon=<b>i</b>><>a<em>b</em></>{x()}</Card><img alt=<>t</>/></div>; }',
    html: '<div><section><b>i</b><p>a<em>b</em>X</p></section><img alt="t"></div>',
  },
  {
    name: 'the shorthand forms next to a spread',
    source:
      'export const log = []; export const [on, setOn] = createSignal(false); const props = { id: "s" };' +
      'function mark(el, value) { log.push(el.id + " " + value()); }' +
      'function App() { return <svg><use {...props} xlink:href="#i" bool:hidden={on()} on:click={() => log.push("click")} use:mark={"m"}/></svg>; }',
    html: '<svg><use id="s" xlink:href="#i"></use></svg>',
    check: inPage((m, box, XLINK) => assert.equal(box.querySelector('use').getAttributeNS(XLINK, 'href'), '#i'), XLINK),
    steps: [
      { run: (m) => m.setOn(true), html: '<svg><use id="s" xlink:href="#i" hidden=""></use></svg>', log: ['s m'] },
      { run: dispatch('use', 'click'), html: '<svg><use id="s" xlink:href="#i" hidden=""></use></svg>', log: ['s m', 'click'] },
    ],
  },
];
