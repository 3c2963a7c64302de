// A small component: a counter with a button and a derived label.
import { createSignal } from "./runtime.js";

export function Counter(props) {
  const [count, setCount] = createSignal(props.start ?? 0);
  const label = () => (count() === 1 ? "click" : "clicks");
  return (
    <div class="counter">
      <button type="button" onClick={() => setCount(count() + 1)}>
        +1
      </button>
      <p>
        {count()} {label()} so far
      </p>
    </div>
  );
}

export function App() {
  return <Counter start={1} />;
}
