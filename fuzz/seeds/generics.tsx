import type { Component, JSX } from "r";
type Props<T> = { items: readonly T[]; render?: (item: T, index: () => number) => JSX.Element };
enum Color { Red = 1, Green = Red << 1 }
declare module "x" { export const y: number; }
namespace N.M { export interface I { a?: string; [key: string]: unknown } }
abstract class Base<T extends object = {}> implements I {
  private readonly x!: number;
  static #count = 0;
  constructor(protected value: T) { super(); }
  abstract get name(): string;
  @decorator() method<U>(this: Base<T>, u: U): asserts u is U {}
}
const identity = <T,>(x: T): T => x;
const cast = (value as unknown as Props<string>)!;
export const Table: Component<Props<number>> = (props) => {
  const sum = props.items.reduce<number>((a, b) => a + b, 0) satisfies number;
  return <table<number>>{props.items.map(x => <Row<typeof x> key={x} {...(props as any)} />)}</table>;
};
function overload(a: string): void;
function overload(a: any) { for (const [k, v] of Object.entries(a ?? {})) if (k in a) continue; }
let fn: new (...args: any[]) => unknown, tuple: [a: string, b?: number, ...rest: boolean[]];
type Mapped<T> = { -readonly [K in keyof T as `get${Capitalize<K & string>}`]+?: T[K] extends infer U ? U : never };
