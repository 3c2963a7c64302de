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
];
