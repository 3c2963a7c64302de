f<q>//
-i<m>
/n;
c?.E<c>
/i>y;
4<a,s=>r>=y;
x = a < b > (c);
x = a<b>>>(c);
a satisfies X
<s;
y = a as X
< s > (t);
x = i < n >>> 1;
x = a<Foo> / b;
new C<<T>() => T>();
@d<string>() abstract class C { @e<T>() m() {} }
