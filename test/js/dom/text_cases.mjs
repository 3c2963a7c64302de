import { inPage } from '../lib/browser.mjs';

// JSX text as the page shows it: lines trimmed at their edges and joined by one blank, whitespace
// inside a line kept. Same form as components.mjs.
export const text = [
  {
    name: 'multi-line text keeps the blank before an insert',
    source: 'function App() { const name = "Ann"; return <p>\n  Hello {name}\n</p>; }',
    html: '<p>Hello Ann</p>',
  },
  {
    name: 'text after an insert keeps its leading blank',
    source: 'function App() { const n = 5; return <p>{n} items\n</p>; }',
    html: '<p>5 items</p>',
  },
  {
    name: 'lines joined by one blank, whitespace inside a line kept',
    source: 'function App() { return <pre>  a   b  \n\n    c\td  {x()}\n  </pre>; }',
    html: '<pre>  a   b c\td  X</pre>',
  },
  {
    name: 'entities mean their characters in text, attributes and component props; one JSX does not know stays text',
    source:
      'function T(props) { return <b title={props.title}>{props.children}</b>; }' +
      'function App() { return <p title="&copy;">&copy; &#65; &bigstar; {x()}<T title="&copy; &#x41;">a &copy;</T></p>; }',
    html: '<p title="©">© A &amp;bigstar; X<b title="© A">a ©</b></p>',
  },
  {
    // The HTML parser drops one line break right after these start tags: a text that begins with
    // one keeps it, in templates and in values; a carriage return stays one.
    name: 'a line break at the start of pre, textarea and listing text stays',
    pending: { happyDom: "happy-dom keeps the line break after a pre, textarea or listing start tag, which browsers drop" },
    source:
      'export const [n, setN] = createSignal("a"); function App() { return <div><pre>{"\\nline"}</pre><pre>\n&#10;two</pre>' +
      '<textarea>{"\\nt"}</textarea><textarea value={"\\nv"}/><listing>{"\\nl"}</listing><pre>{n()}{"\\nz"}</pre><p title={"c\\rr"}>{"c\\rr"}</p></div>; }',
    html: '<div><pre>\n\nline</pre><pre>\n\ntwo</pre><textarea>\n\nt</textarea><textarea></textarea><listing>\n\nl</listing><pre>a\nz</pre><p title="c&#13;r">c&#13;r</p></div>',
    check: inPage((m, box) => {
      const shown = [...box.querySelectorAll('pre, textarea, listing, p')].map((e) => (e.localName === 'textarea' ? e.value : e.textContent));
      if (JSON.stringify(shown) !== JSON.stringify(['\nline', '\ntwo', '\nt', '\nv', '\nl', 'a\nz', 'c\rr'])) throw new Error(JSON.stringify(shown));
      if (box.querySelector('p').title !== 'c\rr') throw new Error('title ' + JSON.stringify(box.querySelector('p').title));
    }),
    steps: [{ run: (m) => m.setN('b'), html: '<div><pre>\n\nline</pre><pre>\n\ntwo</pre><textarea>\n\nt</textarea><textarea></textarea><listing>\n\nl</listing><pre>b\nz</pre><p title="c&#13;r">c&#13;r</p></div>' }],
  },
];
