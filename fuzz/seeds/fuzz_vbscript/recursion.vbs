Function f(n)
 If n <= 1 Then f = 1 Else f = n * f(n - 1)
End Function
x = f(5)
