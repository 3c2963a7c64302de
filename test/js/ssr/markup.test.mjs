// What a browser makes of the HTML that "ssr" output sends: each case is compiled, rendered by the
// test runtime and parsed with parse5 as a browser parses a page. Besides the tree the JSX means
// (written by hand, parsed the same way), every page must hold no event handler attribute with
// code in it, no "[object Object]", no attribute the JSX left absent, and no hostile string that
// became markup.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';
import { parseFragment, serialize } from 'parse5';

import { renderToString, resetHydrationKeys } from '../../runtime/ssr/index.mjs';

const require = createRequire(import.meta.url);
const here = dirname(fileURLToPath(import.meta.url));
const runtime = pathToFileURL(join(here, '../../runtime/ssr/index.mjs')).href;
const { transform } = require('../../../index.js');
const outDir = mkdtempSync(join(tmpdir(), 'jsxc-ssr-markup-'));

const prelude = `
const yes = () => true, no = () => false, none = () => undefined, nul = () => null;
const w = () => 10, on = () => true, off = () => false, cls = () => "c1 c2", obj = () => ({ k: true, j: false });
const save = () => {}, el = {};
const tag = () => "<b>bold</b> & co", markup = () => "<em>hi</em> &amp; <b>x</b>";
const evil = '"><script>alert(1)</script><b onmouseover="x">';
`;
const evil = '"><script>alert(1)</script><b onmouseover="x">';
const evilText = '"&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;b onmouseover="x"&gt;';

// Each case: `jsx` is App's return value (or `source` a whole App), `html` what a browser must read.
const cases = {
  'event handlers': [
    { name: 'a handler function', jsx: '<button onClick={() => save()}>s</button>', html: '<button>s</button>' },
    { name: 'a handler string from a value', jsx: '<div onMouseOver={evil} id="d">t</div>', html: '<div id="d">t</div>' },
    { name: 'on: and oncapture: forms', jsx: '<i on:custom={save} oncapture:focus={save} onclick={save}>x</i>', html: '<i>x</i>' },
    { name: 'on a child, beside a kept attribute', jsx: '<ul><li onClick={save} class="a">x</li></ul>', html: '<ul><li class="a">x</li></ul>' },
    { name: 'through a spread', jsx: '<div {...{ onClick: save, onmouseover: evil, id: "s" }} onKeyDown={save}>t</div>', html: '<div id="s">t</div>' },
    { name: 'on a child with a spread', jsx: '<p><b {...{ title: "t" }} onClick={save} on:x={save}>b</b></p>', html: '<p><b title="t">b</b></p>' },
  ],
  refs: [
    { name: 'a ref variable', jsx: '<input ref={el} value="v"/>', html: '<input value="v">' },
    { name: 'a ref callback', jsx: '<div ref={(e) => (el.e = e)}><span ref={el}>s</span></div>', html: '<div><span>s</span></div>' },
    { name: 'a ref through a spread', jsx: '<div {...{ ref: el, id: "r" }}/>', html: '<div id="r"></div>' },
  ],
  'style and class': [
    {
      name: 'a style object folded and rendered',
      jsx: '<div style={{ "background-color": "red", "z-index": 2, border: null, margin: undefined, padding: false, width: w() + "px" }}/>',
      html: '<div style="background-color:red;z-index:2;width:10px"></div>',
    },
    { name: 'entries after a dynamic one keep their order', jsx: '<p style={{ margin: w() + "px", "margin-top": 0 }}/>', html: '<p style="margin:10px;margin-top:0"></p>' },
    { name: 'a style object from a call', jsx: '<p style={obj2()}/>', html: '<p style="color:red"></p>', extra: 'const obj2 = () => ({ color: "red", top: null });' },
    { name: 'a style string', jsx: '<p style="color: blue">s</p>', html: '<p style="color: blue">s</p>' },
    { name: 'an empty style object', jsx: '<p style={{ a: null }}/>', html: '<p></p>' },
    { name: 'a class object', jsx: '<p class={{ a: true, b: on(), c: off(), d: 0, e: "" }}/>', html: '<p class="a b"></p>' },
    { name: 'class and classList merged', jsx: '<p class="x" classList={{ on: on(), off: off(), big: true }}/>', html: '<p class="x big on"></p>' },
    { name: 'a class array', jsx: '<p class={["btn", cls(), { k: true, m: off() }, obj()]}/>', html: '<p class="btn k c1 c2 k"></p>' },
    { name: 'a className from a call', jsx: '<p className={obj()}/>', html: '<p class="k"></p>' },
    { name: 'no class at all', jsx: '<p class={{ a: false }} classList={{ b: off() }}/>', html: '<p class=""></p>' },
    { name: 'through a spread', jsx: '<p {...{ style: { color: "red", top: false }, class: { a: true, b: false } }}/>', html: '<p style="color:red" class="a"></p>' },
  ],
  'boolean and absent values': [
    {
      name: 'static values',
      jsx: '<input checked={false} hidden={true} title={null} alt={undefined} value={0} readonly/>',
      html: '<input hidden value="0" readonly>',
    },
    {
      name: 'dynamic values',
      jsx: '<input checked={no()} disabled={yes()} title={none()} alt={nul()} value={w()} placeholder={cls()}/>',
      html: '<input disabled value="10" placeholder="c1 c2">',
    },
    {
      name: 'attributes whose texts mean something',
      jsx: '<div aria-hidden={true} aria-busy={no()} data-x={false} draggable={yes()} aria-label={none()} data-y={nul()}/>',
      html: '<div aria-hidden="true" aria-busy="false" data-x="false" draggable="true"></div>',
    },
    { name: 'through a spread', jsx: '<input {...{ checked: false, disabled: true, title: undefined, alt: null }}/>', html: '<input disabled>' },
  ],
  'content properties': [
    {
      name: 'textContent keeps markup as text',
      jsx: '<p textContent={tag()}>kid</p>',
      html: '<p>&lt;b&gt;bold&lt;/b&gt; &amp; co</p>',
      check: (p) => assert.deepEqual(p.childNodes.map((n) => [n.nodeName, n.value]), [['#text', '<b>bold</b> & co']]),
    },
    { name: 'a static textContent (entities decoded, as in any JSX string)', jsx: '<p textContent="<b>x</b> &amp;"/>', html: '<p>&lt;b&gt;x&lt;/b&gt; &amp;</p>' },
    { name: 'innerText', jsx: '<p innerText={w()}/>', html: '<p>10</p>' },
    {
      name: 'innerHTML becomes elements and wins over the children',
      jsx: '<div innerHTML={markup()}><span>kid</span></div>',
      html: '<div><em>hi</em> &amp; <b>x</b></div>',
      check: (div) => assert.deepEqual(div.childNodes.map((n) => n.nodeName), ['em', '#text', 'b']),
    },
    { name: 'a static innerHTML', jsx: '<div innerHTML="<i>a</i><u>b</u>"/>', html: '<div><i>a</i><u>b</u></div>' },
    { name: 'a null innerHTML', jsx: '<div innerHTML={nul()}>k</div>', html: '<div></div>' },
    { name: 'a children attribute', jsx: '<p children={tag()}/>', html: '<p>&lt;b&gt;bold&lt;/b&gt; &amp; co</p>' },
    { name: 'on a child element', jsx: '<ul><li textContent={tag()} class="a"/><li innerHTML={markup()}/></ul>', html: '<ul><li class="a">&lt;b&gt;bold&lt;/b&gt; &amp; co</li><li><em>hi</em> &amp; <b>x</b></li></ul>' },
    { name: 'innerHTML through a spread', jsx: '<div {...{ id: "s", innerHTML: markup() }}>kid</div>', html: '<div id="s"><em>hi</em> &amp; <b>x</b></div>' },
    { name: 'textContent through a spread', jsx: '<p {...{ textContent: tag() }}>kid</p>', html: '<p>&lt;b&gt;bold&lt;/b&gt; &amp; co</p>' },
  ],
  // What the fields show: `check` reads them from the parsed page as a browser does.
  'form fields': [
    {
      name: 'a textarea shows its value as its text',
      jsx: '<form><textarea name="n" value={evil}>kid</textarea><textarea defaultValue={tag()}/><textarea value={none()}/><textarea value={"\\nline"}/><textarea value="a &amp; b"/></form>',
      check: (form) => assert.deepEqual(elements(form, 'textarea').map(textOf), [evil, '<b>bold</b> & co', '', '\nline', 'a & b']),
    },
    {
      // The parser drops one line break right after these start tags, so a text that begins with
      // one must keep it.
      name: 'a line break at the start of pre, textarea and listing text stays',
      extra: 'const nl = () => "\\nv";',
      jsx:
        '<form><pre>{"\\nline"}</pre><pre>\n&#10;&#13;two</pre><textarea>{"\\nt"}</textarea><listing>{"\\nl"}</listing>' +
        '<pre>{nl()}</pre><textarea value={nl()}/><pre textContent={"\\nc"}/><pre innerHTML={"\\n<b>h</b>"}/><pre>no</pre><pre>{"a"}{"\\nb"}</pre></form>',
      check: (form) =>
        assert.deepEqual(
          [...elements(form, 'pre'), ...elements(form, 'textarea'), ...elements(form, 'listing')].map(textOf),
          ['\nline', '\n\rtwo', '\nv', '\nc', '\n', 'no', 'a\nb', '\nt', '\nv', '\nl'],
        ),
    },
    {
      name: 'a select shows the option its value names',
      extra: 'const size = () => "m", sizes = ["s", "m", "l"], label = (t) => t;',
      jsx:
        '<form><select value={size()}>{sizes.map((s) => <option value={s}>{s.toUpperCase()}</option>)}</select>' +
        '<select value="b"><option>a</option><option selected>c</option><option> b </option></select>' +
        '<select value={w()}><option value="1">one</option><option value={w()}>ten</option></select>' +
        '<select value={size()}><optgroup><option value="s">S</option></optgroup><option value="m" selected>M</option><option>l</option></select>' +
        // Options whose text values write: the text as the page shows it, blanks trimmed.
        '<select value={size()}><option>{"s"}</option><option>{size()}</option><option>l</option></select>' +
        '<select value="b"><option>{label("a")}</option><option> {label("b")} </option><option>{null}c</option></select>' +
        '<select value={size() + " 1"}><option>{label(" x ")}{size()}</option><option>{size()} {1}</option></select>' +
        // The first option the value names is the one chosen, as the value property chooses it.
        '<select value="a"><option value={label("a")}>1</option><option>a</option></select><select value={label("a")}><option>a</option><option>a</option></select></form>',
      check: (form) => {
        assert.deepEqual(elements(form, 'select').map(selectedValue), ['m', 'b', '10', 'm', 'm', 'b', 'm 1', 'a', 'a']);
        assert.deepEqual(elements(form, 'option').filter((o) => attribute(o, 'selected') !== undefined).map(textOf), ['M', ' b ', 'ten', 'M', 'm', ' b ', 'm 1', '1', 'a']);
      },
    },
    {
      name: 'a select with spread props shows the option its value names',
      extra: 'const size = () => "m";',
      jsx:
        '<form><select {...{ value: "b", name: "s" }}><option value="a">A</option><option>b</option></select>' +
        '<select {...{ name: "t" }} value={size()}><optgroup><option>s</option><option>{size()}</option></optgroup></select>' +
        '<select {...{ name: "u" }}><option value="x">X</option><option value="y">Y</option></select></form>',
      check: (form) => {
        assert.deepEqual(elements(form, 'select').map(selectedValue), ['b', 'm', 'x']);
        assert.deepEqual(elements(form, 'option').filter((o) => attribute(o, 'selected') !== undefined).map(textOf), ['b', 'm']);
      },
    },
    {
      name: 'input defaults are the value and checked state they set',
      jsx:
        '<form><input type="checkbox" defaultChecked={on()}/><input type="checkbox" defaultChecked={off()}/><input type="checkbox" defaultChecked/>' +
        '<input type="checkbox" checked={off()} defaultChecked/><input defaultValue={evil}/><input value="v" defaultValue="d"/></form>',
      check: (form) => {
        const inputs = elements(form, 'input');
        assert.deepEqual(inputs.slice(0, 4).map((i) => i.attrs.some((a) => a.name === 'checked')), [true, false, true, false]);
        assert.deepEqual(inputs.slice(4).map((i) => attribute(i, 'value')), [evil, 'v']);
      },
    },
  ],
  // Script and style content is read as it is written: nothing in it may be escaped.
  'raw text': [
    {
      name: 'script and style text as written',
      scripts: true,  // the page's own
      jsx: `<div><script type="application/json">{'{"a": "x && <y>"}'}</script><style>{"p > b::after { content: '&amp;' }"}</style><xmp>a &amp; b{" <i>"}</xmp></div>`,
      check: (div) =>
        assert.deepEqual([...elements(div, 'script'), ...elements(div, 'style'), ...elements(div, 'xmp')].map(textOf), [
          '{"a": "x && <y>"}',
          "p > b::after { content: '&amp;' }",
          'a & b <i>',
        ]),
    },
  ],
  escaping: [
    { name: 'a fragment of a component', source: 'const L = (p) => <>{p.text}</>; function App() { return <div><L text={evil}/></div>; }', html: `<div>${evilText}</div>` },
    { name: 'a component returning a string', source: 'const S = () => evil; function App() { return <div><S/>{S()}</div>; }', html: `<div>${evilText}${evilText}</div>` },
    { name: 'a top-level fragment', source: 'function App() { return <>{evil}<b>{evil}</b></>; }', html: `${evilText}<b>${evilText}</b>` },
    { name: 'markup and text in one array', jsx: '<div>{[<b>x</b>, evil]}</div>', html: `<div><b>x</b>${evilText}</div>` },
    { name: 'children of a spread element', jsx: '<div {...{ id: "s" }}>{evil}</div>', html: `<div id="s">${evilText}</div>` },
    { name: 'props.children as a string', source: 'const Box = (p) => <section>{p.children}</section>; function App() { return <Box>{evil}</Box>; }', html: `<section>${evilText}</section>` },
    { name: 'attribute values', jsx: '<a title={evil} href={evil} style={{ color: evil }} class={[evil]}>x</a>', attributes: { title: evil, href: evil, style: `color:${evil}`, class: evil } },
    { name: 'a spread attribute', jsx: '<a {...{ title: evil, [evil]: "v" }}>x</a>', attributes: { title: evil } },
  ],
};

function* nodes(node) {
  yield node;
  for (const child of node.childNodes ?? []) yield* nodes(child);
  if (node.content) yield* nodes(node.content);
}

const elements = (root, name) => [...nodes(root)].filter((node) => node.nodeName === name);
const attribute = (element, name) => element.attrs.find((a) => a.name === name)?.value;
const textOf = (element) => element.childNodes.map((child) => child.value ?? '').join('');
// A single select shows its last option marked selected, or its first; an option's value is its
// `value` attribute, or its text with the blanks trimmed and collapsed.
function selectedValue(select) {
  const options = elements(select, 'option');
  const shown = options.findLast((o) => attribute(o, 'selected') !== undefined) ?? options[0];
  return attribute(shown, 'value') ?? textOf(shown).trim().replace(/\s+/g, ' ');
}

// What must hold on every page, whatever the case.
function checkPage(fragment, scripts = false) {
  for (const node of nodes(fragment)) {
    if (node.nodeName === 'script' && !scripts) assert.fail('a <script> element reached the page');
    if (node.nodeName === '#text') assert.ok(!node.value.includes('[object Object]'), `text "${node.value}"`);
    for (const { name, value } of node.attrs ?? []) {
      assert.ok(!value.includes('[object Object]'), `${name}="${value}"`);
      assert.ok(!/^on/i.test(name), `an event handler attribute ${name}="${value}" reached the page`);
      assert.ok(!['ref', 'classlist', 'classname', 'innerhtml', 'textcontent', 'innertext', 'children'].includes(name), `attribute ${name}="${value}"`);
    }
  }
}

async function render(source, index) {
  const { code } = transform(prelude + source, { moduleName: runtime, generate: 'ssr' });
  const file = join(outDir, `case-${index}.mjs`);
  writeFileSync(file, `${code}\nexport { App };\n`);
  const { App } = await import(pathToFileURL(file).href);
  resetHydrationKeys();
  return renderToString(App());
}

let index = 0;
for (const [group, list] of Object.entries(cases)) {
  test(`ssr markup: ${group}`, async (t) => {
    for (const c of list) {
      await t.test(c.name, async () => {
        const source = (c.extra ?? '') + (c.source ?? `function App() { return ${c.jsx}; }`);
        const html = await render(source, index++);
        const page = parseFragment(html);
        checkPage(page, c.scripts);
        if (c.html !== undefined) assert.equal(serialize(page), serialize(parseFragment(c.html)), html);
        if (c.check) c.check(page.childNodes[0]);
        if (c.attributes) {
          const element = page.childNodes[0];
          assert.deepEqual(Object.fromEntries(element.attrs.map((a) => [a.name, a.value])), c.attributes, html);
        }
      });
    }
  });
}
