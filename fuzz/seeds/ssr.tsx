const Page = (props: { title: string; children?: any }) => (
  <html lang="en">
    <head><title>{props.title}</title><script>{"var a = 1 < 2;"}</script><style>{css}</style></head>
    <body>
      <div innerHTML={props.html} class={`a ${b}`} style={{ "--x": 1, color: c() }} />
      <Suspense fallback={<div>loading</div>}><ErrorBoundary fallback={(e) => <p>{e.message}</p>}>{props.children}</ErrorBoundary></Suspense>
      <Portal mount={document.body}><dialog open>hi</dialog></Portal>
      <select value={v}><option value="1" selected>one</option><optgroup label="g"><option>two</option></optgroup></select>
      <textarea value={t} /><img src={src} alt="" loading="lazy" /><br /><hr />
      <a href="/x?a=1&b=2" target="_blank">link &copy; 2024 &lt;tag&gt;</a>
      {list().map((x) => (<><span>{x}</span>{" "}</>))}
      <Switch><Match when={a}>A</Match><Match when={b}>B</Match></Switch>
    </body>
  </html>
);
export default Page;
