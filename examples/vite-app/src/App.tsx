// A counter and a list, compiled by the plugin for the browser (generate "dom") and for the
// server (generate "ssr"). The types are stripped by the same pass.
import { createSignal, type Getter } from 'vite-app-runtime';

interface CounterProps {
  label: string;
  start?: number;
}

export function Counter(props: CounterProps) {
  const [count, setCount] = createSignal<number>(props.start ?? 0);
  return (
    <button type="button" class="counter" onClick={() => setCount(count() + 1)}>
      {props.label}: {count()}
    </button>
  );
}

enum Kind {
  Todo,
  Done = 'done',
}

type Item = { id: number; text: string; kind: Kind };

function count(items: Getter<readonly Item[]>, kind: Kind): number {
  return items().filter((item) => item.kind === kind).length;
}

export function List(props: { initial: readonly string[] }) {
  const [items, setItems] = createSignal<Item[]>(props.initial.map((text, id) => ({ id, text, kind: Kind.Todo })));
  const add = (): void => {
    const next = items().length + 1;
    setItems([...items(), { id: next, text: `item ${next}`, kind: Kind.Todo }]);
  };
  const finish = (id: number) => setItems(items().map((item) => (item.id === id ? { ...item, kind: Kind.Done } : item)));
  return (
    <section>
      <ul>
        {items().map((item) => (
          <li class={item.kind as string === Kind.Done ? 'done' : 'todo'} onClick={() => finish(item.id)}>
            {item.text}
          </li>
        ))}
      </ul>
      <button type="button" class="add" onClick={add}>
        Add
      </button>
      <p class="total">{count(items, Kind.Todo)} to do, {count(items, Kind.Done)} done</p>
    </section>
  );
}

export function App() {
  return (
    <main>
      <h1>Example</h1>
      <Counter label="Clicks" />
      <List initial={['first', 'second']} />
    </main>
  );
}
