Class Counter
  Private m_n
  Public Name, Items(2)
  Private Sub Class_Initialize()
    m_n = 1
  End Sub
  Private Sub Class_Terminate()
    obj.Value = m_n
  End Sub
  Public Default Property Get Value
    Value = m_n
  End Property
  Public Property Let Value(v)
    m_n = v
  End Property
  Public Property Set Child(o)
    Set Items(0) = o
  End Property
  Public Sub Add(ByRef k)
    m_n = m_n + k
    k = 0
  End Sub
End Class
Sub Work()
  Dim c, n
  Set c = New Counter
  n = 5
  c.Add n
  c.Add (n)
  With c
    .Value = .Value * 2
    Set .Child = New Counter
  End With
  Execute "c.Name = ""x"" & c"
  ExecuteGlobal "Dim g : g = " & c.Value
  x = Eval("c + 1")
  Set c = Nothing
End Sub
Work
Select Case g
Case 1, 2, 12
  Erase arr
End Select
