// A small component: static markup with two dynamic parts.
export function Greeting(props) {
  return (
    <section class="greeting">
      <h1>Hello, {props.name}!</h1>
      <p>You have {props.unread()} new messages.</p>
    </section>
  );
}
