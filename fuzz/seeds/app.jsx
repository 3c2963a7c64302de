import { createSignal } from "r";

const List = (props) => (
  <ul class="list" classList={{ active: props.active, "is-big": props.big }}>
    <For each={props.items}>{(item, i) => <li data-index={i()} onClick={() => props.pick(item)}>{item.name}</li>}</For>
  </ul>
);

export default function App() {
  const [count, setCount] = createSignal(0);
  let ref;
  return (
    <>
      <h1 style={{ color: "red", "font-size": `${count()}px` }} title="a &amp; b &#x41; &nbsp;">Hello {name}!</h1>
      <button ref={ref} on:custom={e => e} onInput={[handler, 1]} disabled={count() > 3} {...rest}>
        +{count()}
      </button>
      {count() > 1 ? <Show when={count()} fallback={<p>none</p>}>{c => <b>{c}</b>}</Show> : null}
      {cond && <span textContent={text} innerHTML={html} />}
      <svg viewBox="0 0 10 10"><path d="M0 0L10 10" xlink:href="#a" /></svg>
      <my-element prop:value={v} attr:x="1" bool:hidden={h} use:tooltip={opts} />
      <input value={value()} checked onChange={e => setValue(e.target.value)} />
      <List items={items} active {...props} children={<i />} />
      <Dynamic component={comp} {...others}>text {/* comment */} more</Dynamic>
      <table><tr><td>1</td></tr></table>
      <template><slot name="x" /></template>
      {/*@static*/ value}
    </>
  );
}
